#pragma once

#include "document/DocumentView.h"

#include <vector>

// A view that records the update hints the document sends it.
class HintLog : public CDocumentView {
public:
    void OnUpdate(CDocumentView*, int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};
