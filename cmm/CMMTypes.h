#pragma once

// Values that cross the CMM-controller interface.

// One value per axis: X, Y, Z, W and two further axes; the drivers use the first four.
struct tagCMMAXES {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    float a5 = 0.0f;
    float a6 = 0.0f;
};

// Travel limits (mm): for X, Y, Z, W and two further axes in turn, the plus then the minus limit.
struct tagCMMLIMITS {
    float xPlus = 0.0f;
    float xMinus = 0.0f;
    float yPlus = 0.0f;
    float yMinus = 0.0f;
    float zPlus = 0.0f;
    float zMinus = 0.0f;
    float wPlus = 0.0f;
    float wMinus = 0.0f;
    float a5Plus = 0.0f;
    float a5Minus = 0.0f;
    float a6Plus = 0.0f;
    float a6Minus = 0.0f;
};
