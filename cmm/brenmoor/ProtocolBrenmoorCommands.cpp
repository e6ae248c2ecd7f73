// The operations of the Brenmoor driver above its command exchange: identification, limits,
// compensation switches, speeds, machine state and motion.
#include "cmm/brenmoor/ProtocolBrenmoor.h"

#include "cmm/ControllerReading.h"
#include "cmm/HomingWait.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Returned by the identification getters the controller cannot answer, and by InfoText on any
// failure.
const char kInfoNotAvailable[] = "Info not available";

const char kEStopText[] =
    "The \"E-Stop\" button is pressed.\n\n\nPlease release the \"E-Stop\" button\nand press "
    "\"SERVO\" followed by the\n\"AUTO\" button";
const char kAutoTextNewer[] =
    "The controller is not in AUTO \nEnsure that the Machine Start is activated and\nthat "
    "the green indicator is on.\n\nPress OK to continue.";
const char kAutoTextOlder[] =
    "The controller is not in AUTO \nEnsure the servo is activated and\nPress the AUTO "
    "button on the jogbox\n\nSelect the Record key or press OK to continue.";
const char kHomingText[] = "Please wait while the machine homes\nand completes its intialization";
const char kVolCompQuestion[] =
    "A request was made to set tempcomp ON,however,Volcomp is currently OFF.\nThis is an "
    "illegal combination for this controller\nDo you wish to put Volcomp ON?";
const char kLinearCorrectionNotice[] =
    "Linear scale correction was previously switched on\nThe Brenmoor interface is unable to turn this "
    "off\n\n"
    "You must shutdown Orvane and reboot the controller is you intend to collect data in this mode.";

// One signed 32-bit count from its low and high 16-bit words (each may come signed or unsigned).
int32_t Count(long low, long high) {
    // Each word is cut to its low 16 bits, so -1 and 65535 are the same word. Low 100 with high 1
    // gives 100 + 65536 = 65636; low -1 with high -1 gives -1.
    return int32_t(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}

// The low and high word of a count as the controller takes them: signed decimal numbers.
std::string Words(int32_t count) {
    const auto bits = uint32_t(count);
    // The reverse of Count, with each half printed signed: 65535 gives "-1,0" and Count turns that
    // back into 65535.
    return fw::Format("%d,%d", int(int16_t(uint16_t(bits & 0xFFFF))), int(int16_t(uint16_t(bits >> 16))));
}

// A count of travel steps, cut to an integer; false when it does not fit the register.
bool ToCount(double value, int32_t& count) {
    // The bounds stop one past each limit, so any value whose truncation toward zero fits int32_t
    // passes. For example, -2147483648.9 becomes the minimum, while NaN and infinities fail.
    if (!std::isfinite(value) || value <= double(std::numeric_limits<int32_t>::min()) - 1.0 ||
        value >= double(std::numeric_limits<int32_t>::max()) + 1.0)
        return false;
    count = int32_t(value);
    return true;
}

int Ask(const std::string& text, unsigned style) {
    // Returns the prompt's answer code, which callers compare with fw::IDOK or fw::IDYES.
    return fw::Context().prompt->Ask(text, "", style, 0);
}

} // namespace

// --- identification ---

std::string CProtocolBrenmoor::InfoText(const std::string& command, size_t longerThan, size_t from) {
    std::string reply;
    // The conditions run in order, so nothing is sent when offline. GetStatus must give CMM_READY,
    // so a busy machine also gets the fallback text.
    if (!IsConnected() || GetStatus(0) != CMM_READY || Command(command, reply, 1, 1) != CMM_READY ||
        reply.size() <= longerThan)
        return kInfoNotAvailable;
    // GetCmmType (longer than 3, from 2) returns the last two characters of a four-character
    // reply, and the fallback for a three-character one.
    return reply.substr(from);
}

std::string CProtocolBrenmoor::GetCmmType() {
    return InfoText(">HRB6", 3, 2);
}

std::string CProtocolBrenmoor::GetCmmSerialNo() {
    return InfoText(">HRE12", 4, 4);
}

std::string CProtocolBrenmoor::StoredSerialNo(const std::string& serialNo) {
    // "AB12" becomes "M-AB12", "M-12" is kept as it is, and a one-character "7" becomes "M-7".
    return serialNo.size() > 1 && serialNo[1] == '-' ? serialNo : "M-" + serialNo;
}

enCMMStatus CProtocolBrenmoor::SetCmmSerialNo(const std::string& serialNo) {
    if (!IsConnected())
        return CMM_ERROR;
    // Checked before the status read, so a refused number sends nothing.
    if (!IsCommandText(serialNo)) {
        AddError("The serial number may not contain line breaks or control characters");
        return CMM_ERROR;
    }
    if (GetStatus(0) != CMM_READY)
        return CMM_ERROR;
    const std::string command = ">HSE12," + StoredSerialNo(serialNo);
    std::string reply;
    if (Command(command, reply, 1, 1) != CMM_READY)
        return CMM_COMM_ERROR;
    // ">HSE12" begins with ">H", so the only good answer is those two characters exchanged with
    // nothing after them. Both failures here report CMM_COMM_ERROR, not CMM_ERROR.
    if (reply != "H>") {
        AddError("Invalid response to >HSE12 Command");
        return CMM_COMM_ERROR;
    }
    return CMM_READY;
}

std::string CProtocolBrenmoor::GetCmmManufacturer() {
    return "Brenmoor Measurement Inc.";
}

std::string CProtocolBrenmoor::GetCmmDriverVersion() {
    return kInfoNotAvailable;
}

std::string CProtocolBrenmoor::GetCmmDriverReleaseDate() {
    return kInfoNotAvailable;
}

std::string CProtocolBrenmoor::GetFirmwareVersion() {
    return InfoText("BHRV 0", 3, 2);
}

std::string CProtocolBrenmoor::GetFirmwareType() {
    return kInfoNotAvailable;
}

std::string CProtocolBrenmoor::GetFirmwareReleaseDate() {
    return kInfoNotAvailable;
}

std::string CProtocolBrenmoor::GetFirmwarePartNumber() {
    return kInfoNotAvailable;
}

std::string CProtocolBrenmoor::GetSystemStatus() {
    if (!IsConnected())
        return "Offline";
    const enCMMStatus status = GetStatus(0);
    // Only CMM_COMMAND_NOT_SUPPORTED gets its own text; every other status, BUSY and READY
    // included, goes through StatusText.
    return status == CMM_COMMAND_NOT_SUPPORTED ? "Unsupported Command" : StatusText(status);
}

// --- limits and parameters ---

enCMMStatus CProtocolBrenmoor::ReadRegisterCounts(const std::string& command,
                                                  const std::string& tokenizeError, int32_t (&counts)[3],
                                                  long& wordSum) {
    std::string reply;
    if (Command(command, reply, 1, 1) != CMM_READY)
        return CMM_ERROR;
    if (reply.size() < 3) {
        AddError("Invalid response to " + command + " Command");
        return CMM_ERROR;
    }
    // After the two echoed characters come the low and high words of X, then of Y, then of Z;
    // fields beyond the sixth are ignored.
    const std::vector<std::string> fields = Fields(reply, 2);
    long words[6];
    wordSum = 0;
    for (size_t i = 0; i < 6; ++i) {
        bool whole = false;
        // A missing field leaves whole false, so a reply with fewer than six fields fails the same
        // way as a word that is not a whole number.
        words[i] = i < fields.size() ? fw::ToInt(fields[i], &whole) : 0;
        // A word that is not a number would turn into a wrong limit without a word of warning.
        if (!whole) {
            AddError(tokenizeError);
            return CMM_ERROR;
        }
        // wordSum lets GetLimits tell an empty register from a configured one.
        wordSum += words[i];
    }
    // Fields "100,1,..." give X a count of 65636.
    for (int axis = 0; axis < 3; ++axis)
        counts[axis] = Count(words[2 * axis], words[2 * axis + 1]);
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::GetLimits(tagCMMLIMITS& limits, enLimitsType) {
    limits = m_limits;
    // The cache: once either X limit is nonzero, the stored limits are returned without asking the
    // controller, even when offline.
    if (m_limits.xPlus != 0.0f || m_limits.xMinus != 0.0f)
        return CMM_READY;
    if (!IsConnected())
        return CMM_OFFLINE;

    int32_t travel[3];
    int32_t offset[3];
    long wordSum = 0;
    // ">HRE19" holds each axis's travel in counts and ">HRE6" its offset; both are read before the
    // scale factors.
    if (const enCMMStatus rc = ReadRegisterCounts(
            ">HRE19", "Invalid response to >HRE19 Command during Tokenize", travel, wordSum);
        rc != CMM_READY)
        return rc;
    // A controller without configured travel: nothing to cache, ask again next time.
    if (wordSum == 0)
        return CMM_READY;
    if (const enCMMStatus rc = ReadRegisterCounts(
            ">HRE6", "Invalid response to >HRE11 Command during Tokenize", offset, wordSum);
        rc != CMM_READY)
        return rc;
    double scale[3];
    if (const enCMMStatus rc = ReadTravelScaleFactors(scale); rc != CMM_READY)
        return rc;

    // The sum is taken in 64 bits so two large counts cannot overflow before scaling. Travel 1000,
    // offset -200 and scale 0.5 give an end of 400 and a start of -100.
    auto end = [&](int axis) { return float((int64_t(travel[axis]) + offset[axis]) * scale[axis]); };
    auto start = [&](int axis) { return float(offset[axis] * scale[axis]); };
    tagCMMLIMITS read;
    read.xPlus = end(0);
    read.xMinus = start(0);
    read.yPlus = end(1);
    read.yMinus = start(1);
    // Z counts downwards from its offset.
    read.zPlus = start(2);
    read.zMinus = end(2);
    m_limits = read;
    limits = m_limits;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::SetLimits(const tagCMMLIMITS& limits, enLimitsType) {
    if (!IsConnected())
        return CMM_OFFLINE;
    double scale[3];
    // Fresh factors are read on every call. ReadScaleFactors never returns zero, so the divisions
    // below are defined.
    if (const enCMMStatus rc = ReadTravelScaleFactors(scale); rc != CMM_READY)
        return rc;

    int32_t travel[3];
    int32_t offset[3];
    // The inverse of GetLimits: xPlus 400, xMinus -100 and scale 0.5 give travel 1000 and offset
    // -200. For Z, (zMinus - zPlus) / scale is the travel and zPlus / scale the offset.
    const double travels[3] = {(double(limits.xPlus) - limits.xMinus) / scale[0],
                               (double(limits.yPlus) - limits.yMinus) / scale[1],
                               -(double(limits.zPlus) - limits.zMinus) / scale[2]};
    const double offsets[3] = {limits.xMinus / scale[0], limits.yMinus / scale[1], limits.zPlus / scale[2]};
    for (int axis = 0; axis < 3; ++axis) {
        // All six counts are checked before either write, so a limit that does not fit sends
        // nothing.
        if (!ToCount(travels[axis], travel[axis]) || !ToCount(offsets[axis], offset[axis])) {
            AddError("The limits do not fit the controller's travel registers");
            return CMM_ERROR;
        }
    }
    // Both writes must succeed: a travel that went in with an old offset would move the limits.
    if (Send(">HSE19," + Words(travel[0]) + "," + Words(travel[1]) + "," + Words(travel[2])) != CMM_READY)
        return CMM_ERROR;
    if (Send(">HSE6," + Words(offset[0]) + "," + Words(offset[1]) + "," + Words(offset[2])) != CMM_READY)
        return CMM_ERROR;
    // The cache changes only after both registers took their values.
    m_limits = limits;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::SetParameter(const std::string&, const std::string&) {
    return CMM_COMMAND_NOT_SUPPORTED;
}

enCMMStatus CProtocolBrenmoor::GetParameter(const std::string&, std::string& value) {
    value = "???";
    return CMM_COMMAND_NOT_SUPPORTED;
}

// --- compensation and temperatures ---

enCMMStatus CProtocolBrenmoor::GetTempComp(enTempCompType& type) {
    std::string reply;
    if (Command(">HRE16", reply, 1, 1) != CMM_READY)
        return CMM_ERROR;
    if (reply.size() < 4) {
        AddError("Invalid response to >HRE16 Command");
        return CMM_ERROR;
    }
    // A '5' at index 3 of ">HRE16" means parametric; otherwise bit 15 of the fourth ">HRA11" field
    // decides between sensors and none.
    if (reply[3] == '5') {
        type = TEMPCOMP_PARAMETRIC;
    } else {
        if (Command(">HRA11", reply, 1, 1) != CMM_READY)
            return CMM_ERROR;
        const std::vector<std::string> fields = Fields(reply, 2);
        if (reply.size() < 3 || fields.size() < 4) {
            AddError("Invalid response to >HRA11 Command");
            return CMM_ERROR;
        }
        // Bit 15 of the sensor configuration: scale and part sensors are set up.
        type = (fw::ToInt(fields[3]) & 0x8000) ? TEMPCOMP_SENSORS : TEMPCOMP_NONE;
    }
    // SetTempCompEnabled and SetVolComp choose their commands by this cached type, so GetTempComp
    // must have run first, as InitializationSequence does.
    m_tempCompType = type;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::GetTempCompEnabled(int& enabled) {
    // This is the state last set through this driver, not one read from the controller.
    enabled = m_tempCompOn;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::SetTempCompEnabled(int enabled) {
    int request = enabled ? 1 : 0;
    if (m_tempCompType == TEMPCOMP_PARAMETRIC) {
        // In every other parametric case the else branch below sends "@HE" to switch on. To switch
        // off it sends "@HN", which keeps volumetric compensation, or "@HD", which has both off.
        if (request && !m_volCompOn) {
            // The controller's temperature model works only on top of volumetric compensation.
            if (Ask(kVolCompQuestion, fw::MB_YESNO | fw::MB_ICONQUESTION) == fw::IDYES) {
                if (Send("@HE") != CMM_READY)
                    return CMM_ERROR;
                m_volCompOn = 1;
            } else {
                // Declining leaves temperature compensation off and sends nothing, yet the call
                // still returns CMM_READY.
                request = 0;
            }
        } else if (Send(request ? "@HE" : (m_volCompOn ? "@HN" : "@HD")) != CMM_READY) {
            return CMM_ERROR;
        }
    } else if (request) {
        // Without the parametric model, on means "BHIL" then "BHIT 0"; off sends only "BHIL".
        if (Send("BHIL") != CMM_READY || Send("BHIT 0") != CMM_READY)
            return CMM_ERROR;
        m_linearScaleCorrectionUsed = 1;
    } else {
        if (Send("BHIL") != CMM_READY)
            return CMM_ERROR;
        // The notice's answer is not used; off is recorded either way.
        if (m_linearScaleCorrectionUsed)
            Ask(kLinearCorrectionNotice, fw::MB_OK | fw::MB_ICONINFORMATION);
    }
    // Reached only when every command sent above succeeded.
    m_tempCompOn = request;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::GetVolComp(int& enabled) {
    enabled = 0;
    if (!IsConnected())
        return CMM_OFFLINE;
    std::string reply;
    if (Command("@H", reply, 1, 1) != CMM_READY)
        return CMM_ERROR;
    if (reply.size() < 3) {
        AddError("Invalid response to@H Command");
        return CMM_ERROR;
    }
    // Only an answer of exactly "0" after the two echoed characters reads as off; any other text
    // reads as on.
    enabled = reply.substr(2) == "0" ? 0 : 1;
    m_volCompOn = enabled;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::SetVolComp(int enabled) {
    if (!IsConnected())
        return CMM_OFFLINE;
    const char* command = "@HD";
    // On a parametric controller with the temperature model off, "@HN" switches on volumetric
    // compensation alone, so the model is not switched on as well.
    if (enabled)
        command = m_tempCompType == TEMPCOMP_PARAMETRIC && !m_tempCompOn ? "@HN" : "@HE";
    if (Send(command) != CMM_READY)
        return CMM_ERROR;
    m_volCompOn = enabled ? 1 : 0;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::CheckAllSensors(std::array<int, 32>&, int& count, std::string&) {
    // The controller reports no sensor states.
    count = 0;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::GetAllTemps(std::array<double, 32>& temps) {
    if (!IsConnected())
        return CMM_OFFLINE;
    std::string reply;
    enCMMStatus result = CMM_READY;
    // Channels 1 to 28 each take one "BHQT" command. A failed exchange returns CMM_ERROR at once,
    // with the channels already read written.
    for (int channel = 1; channel <= 28; ++channel) {
        if (Command(fw::Format("BHQT %i", channel), reply, 1, 1) != CMM_READY)
            return CMM_ERROR;
        // A reply without "HBH" leaves that channel's entry as it was.
        if (reply.find("HBH") == std::string::npos)
            continue;
        const std::string answer = reply;
        // Every "HBH" is removed, so "HBH21.5" reads 21.5.
        for (size_t at; (at = reply.find("HBH")) != std::string::npos;)
            reply.erase(at, 3);
        // A channel whose answer is no number keeps its last good value.
        CControllerReading reading(fw::Format("temperature of channel %i", channel), answer);
        if (double value = 0.0; reading.Number(reply, value)) {
            temps[channel - 1] = value;
        } else {
            AddError(reading.Cause());
            // An unreadable channel lowers the result to CMM_COMM_WARNING, but the later channels
            // are still read.
            result = CMM_COMM_WARNING;
        }
    }
    // Channels 29 to 32 always read 0.0.
    for (int channel = 29; channel <= 32; ++channel)
        temps[channel - 1] = 0.0;
    return result;
}

// --- speeds and accelerations ---

enCMMStatus CProtocolBrenmoor::ReadAxisValues(const std::string& command, const std::string& error, float& x,
                                              float& y, float& z, float& w, float& a5, float& a6) {
    // GetStatus must give CMM_READY, so a busy machine returns CMM_BUSY before the maxima are
    // read.
    if (const enCMMStatus rc = GetStatus(0); rc != CMM_READY)
        return rc;
    std::string reply;
    if (Command(command, reply, 1, 1) != CMM_READY)
        return CMM_ERROR;
    const std::vector<std::string> fields = Fields(reply, 2);
    // At least four fields are needed after the two echoed characters; any more are ignored.
    if (reply.size() < 3 || fields.size() < 4) {
        AddError(error);
        return CMM_ERROR;
    }
    // A maximum that is no finite number a float holds would turn into nonsense speeds later, and
    // one of zero for X, Y or Z into a speed that stops the machine.
    CControllerReading reading("maximum", reply);
    float values[4];
    for (size_t i = 0; i < 4; ++i) {
        double v = 0.0;
        // The first field (W) may be any number, while X, Y and Z must pass Positive.
        const bool read = i == 0 ? reading.Number(fields[i], v) : reading.Positive(fields[i], v);
        // A value beyond the float range would not survive the float conversion, so it is refused
        // with its field text in the message.
        if (!read || std::fabs(v) > double(std::numeric_limits<float>::max())) {
            AddError(error);
            AddError(read ? fw::Format("The maximum %s of the controller is too large.", fields[i].c_str())
                          : reading.Cause());
            return CMM_ERROR;
        }
        values[i] = float(v);
    }
    // The reply gives W first, then X, Y, Z.
    w = values[0];
    x = values[1];
    y = values[2];
    z = values[3];
    a5 = a6 = 100.0f;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) {
    return ReadAxisValues(">HRA3", "Invalid response to >HRA3 Command", x, y, z, w, a5, a6);
}

enCMMStatus CProtocolBrenmoor::GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) {
    // This reply has no text of its own for the operator.
    return ReadAxisValues(">HRA1", "", x, y, z, w, a5, a6);
}

enCMMStatus CProtocolBrenmoor::GetAccel(tagCMMAXES& accel) {
    // The acceleration reported is the controller's maximum acceleration.
    return GetMaxAccel(accel.x, accel.y, accel.z, accel.w, accel.a5, accel.a6);
}

enCMMStatus CProtocolBrenmoor::SetupPerMaxAccel(const tagCMMAXES&) {
    // The percentages are accepted and ignored; nothing is sent.
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::SetupPerMaxVel(const tagCMMAXES& percent) {
    float maxima[6];
    if (const enCMMStatus rc = GetMaxVel(maxima[0], maxima[1], maxima[2], maxima[3], maxima[4], maxima[5]);
        rc != CMM_READY)
        return rc;
    // The controller has one speed for all axes: the largest share of the largest maximum.
    const double largestMax = std::max({maxima[0], maxima[1], maxima[2]});
    // Only X, Y and Z count; the negated test below also refuses NaN.
    const double largestPercent = std::max({percent.x, percent.y, percent.z});
    if (!(largestPercent > 0.0 && largestPercent <= 100.0)) {
        AddError("Invalid PerMaxVel specified");
        return CMM_ERROR;
    }
    // The controller takes its speed as a whole number that is never negative.
    const double speed = largestMax * largestPercent / 100.0;
    // Maxima X 500, Y 300, Z 200 with percents 20, 40, 10 give 500 * 40 / 100 = 200, sent as "BHSD
    // 200", and a fractional speed is cut toward zero. The range is checked first because
    // converting an out-of-range double to int is undefined.
    if (!(speed >= 0.0 && speed < double(std::numeric_limits<int>::max()) + 1.0)) {
        AddError(
            fw::Format("The maximum velocity %g of the controller is outside the range of the BHSD Command",
                       largestMax));
        return CMM_ERROR;
    }
    return Send(fw::Format("BHSD %i", int(speed)));
}

enCMMStatus CProtocolBrenmoor::GetMoveParam(tagMOVEPARAM& param) {
    if (const enCMMStatus rc = GetStatus(0); rc != CMM_READY)
        return rc;
    // Each answer echoes its command's letters and a blank before the value.
    struct Query {
        const char* command;
        const char* error;
    };
    const Query queries[3] = {{"BHSD", "Invalid response to BHSD Command"},
                              {"BHTU", "Invalid response to TU Command"},
                              {"BHTV", "Invalid response to TV Command"}};
    float values[3];
    for (int i = 0; i < 3; ++i) {
        std::string reply;
        if (Command(queries[i].command, reply, 1, 1) != CMM_READY)
            return CMM_ERROR;
        if (reply.size() < 3) {
            AddError(queries[i].error);
            return CMM_ERROR;
        }
        const std::vector<std::string> fields = Fields(reply, 3);
        CControllerReading reading("move parameter", reply);
        double value = 0.0;
        // A reply with nothing after its first three characters gives an empty text, which the
        // reading refuses.
        if (!reading.Number(fields.empty() ? std::string() : fields[0], value)) {
            AddError(reading.Cause());
            return CMM_ERROR;
        }
        values[i] = float(value);
    }
    // The "BHSD" speed goes to X, Y and Z alike; the "BHTU" and "BHTV" values go to the two extra
    // slots in that order.
    param.x = param.y = param.z = values[0];
    param.extra[0] = values[1];
    param.extra[1] = values[2];
    return CMM_READY;
}

// --- machine state and motion ---

enCMMStatus CProtocolBrenmoor::GetEStopState(int& inEStop) {
    inEStop = 0;
    // A busy machine returns CMM_BUSY with inEStop left 0, and this status is read by a second
    // "%D".
    if (const enCMMStatus rc = GetStatus(0); rc != CMM_READY)
        return rc;
    std::string status;
    if (Command("%D", status, 1, 1) != CMM_READY)
        return CMM_ERROR;
    // kBitEStop 152 gives index 27 and mask 2, so a status of exactly 27 characters reads as not
    // in E-stop.
    return GetStatusBit(status, kBitEStop, inEStop);
}

enCMMStatus CProtocolBrenmoor::SetEStopState(int on, const std::string& message) {
    int inEStop = 0;
    if (const enCMMStatus rc = GetEStopState(inEStop); rc != CMM_READY)
        return rc;
    // The controller cannot be put into E-stop from here; releasing it is the operator's work.
    if (on)
        return CMM_READY;
    // The state is read again after each OK, so the operator is asked until the button is
    // released; cancelling returns with E-stop still on.
    while (inEStop) {
        if (Ask(message.empty() ? kEStopText : message, fw::MB_OKCANCEL | fw::MB_ICONINFORMATION) != fw::IDOK)
            return CMM_COMMAND_CANCELD;
        if (const enCMMStatus rc = GetEStopState(inEStop); rc != CMM_READY)
            return rc;
    }
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::SetRelaysState(int on) {
    if (!on && Send("BHOS") != CMM_READY)
        return CMM_ERROR;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::GetHomedStatus(enHWStatusHomed& homed) {
    homed = HOMED_UNKNOWN;
    if (const enCMMStatus rc = GetStatus(0); rc != CMM_READY)
        return rc;
    std::string status;
    if (Command("%D", status, 1, 1) != CMM_READY)
        return CMM_ERROR;
    int bit = 0;
    // kBitHomed 62 gives index 12 and mask 2.
    if (const enCMMStatus rc = GetStatusBit(status, kBitHomed, bit); rc != CMM_READY)
        return rc;
    homed = bit ? HOMED : NOT_HOMED;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::EnsureAuto() {
    std::string reply;
    const char* text = kAutoTextOlder;
    // On newer controllers "BHMA" is sent on every call, before the first "BHAU".
    if (m_newerController) {
        if (Send("BHMA") != CMM_READY)
            return CMM_ERROR;
        text = kAutoTextNewer;
    }
    for (;;) {
        if (Command("BHAU", reply, 1, 1) != CMM_READY)
            return CMM_ERROR;
        // The answer must be exactly four characters; a '0' at index 3 means not in AUTO. Any
        // other length gives CMM_COMM_WARNING.
        if (reply.size() != 4) {
            AddError("Invalid response to BHAU Command");
            return CMM_COMM_WARNING;
        }
        if (reply[3] != '0')
            return CMM_READY;
        // After OK the mode is asked again. The loop ends only in AUTO, on cancel or on a failed
        // exchange.
        if (Ask(text, fw::MB_OKCANCEL | fw::MB_ICONINFORMATION) != fw::IDOK)
            return CMM_COMMAND_CANCELD;
    }
}

enCMMStatus CProtocolBrenmoor::SwitchTemperatureModelOn() {
    if (Send("@HE") != CMM_READY)
        return CMM_ERROR;
    m_volCompOn = 1;
    m_tempCompOn = 1;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::Home(int axis, int) {
    if (!IsConnected())
        return CMM_OFFLINE;
    // Only the axis value 9 is accepted; anything else returns before a command is sent.
    if (axis != 9)
        return CMM_COMMAND_NOT_SUPPORTED;
    if (const enCMMStatus rc = EnsureAuto(); rc != CMM_READY)
        return rc;
    // The controller answers "BHZZ" only once the machine is homed: the wait takes that answer when
    // it comes, so that the windows go on meanwhile and Abort can switch the servos off.
    std::string reply;
    if (const enCMMStatus rc = Command("BHZZ", reply, 0, 1); rc != CMM_READY)
        return rc;
    // The first callable polls LateAnswer, which gives CMM_BUSY until the "BHZZ" answer has come.
    // The second is SetRelaysState(0), which sends "BHOS".
    const enCMMStatus homing = CHomingWait::Run(
        *this, kHomingText,
        [this] {
            std::string answer;
            return m_link.LateAnswer("BHZZ", answer);
        },
        [this] { return SetRelaysState(0); });
    if (homing != CMM_READY)
        return homing;
    // A step that fails ends the homing, so that a machine that did not home is never reported homed.
    for (const char* command : {"BHIM", "BHES"})
        if (const enCMMStatus rc = Command(command, reply, 1, 1); rc != CMM_READY)
            return rc;
    // A parametric controller gets its temperature model only now, matching
    // InitializationSequence, which switches it on only for a machine already homed.
    if (m_tempCompType == TEMPCOMP_PARAMETRIC)
        return SwitchTemperatureModelOn();
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::MoveTo(float x, float y, float z, float, int) {
    // A move is sent only when the status is READY; a busy machine gets CMM_BUSY.
    if (const enCMMStatus rc = GetStatus(0); rc != CMM_READY)
        return rc;
    enHWStatusHomed homed = HOMED_UNKNOWN;
    if (const enCMMStatus rc = GetHomedStatus(homed); rc != CMM_READY)
        return rc;
    // A machine that is not homed gives CMM_ERROR with nothing added to the error list.
    if (homed != HOMED)
        return CMM_ERROR;
    if (const enCMMStatus rc = EnsureAuto(); rc != CMM_READY)
        return rc;
    std::string reply;
    // W is not sent. Each coordinate goes out with six decimals, and the answer may take up to 10
    // seconds.
    const enCMMStatus rc =
        Command(fw::Format("BHAM X%f,Y%f,Z%f", double(x), double(y), double(z)), reply, 1, 1, 10000);
    // The controller reports busy only a moment after it took the move.
    fw::Context().clock->SleepMs(100);
    return rc;
}

enCMMStatus CProtocolBrenmoor::MoveBy(float dx, float dy, float dz, float dw, int) {
    tagCMMPOS position;
    if (const enCMMStatus rc = GetPosition(position); rc != CMM_READY)
        return rc;
    // The target is the current position plus the deltas, so a relative move too needs a homed
    // machine.
    return MoveTo(position.x + dx, position.y + dy, position.z + dz, position.w + dw, 0);
}

enCMMStatus CProtocolBrenmoor::GetPosition(tagCMMPOS& position) {
    if (const enCMMStatus rc = GetStatus(0); rc != CMM_READY)
        return rc;
    enHWStatusHomed homed = HOMED_UNKNOWN;
    if (const enCMMStatus rc = GetHomedStatus(homed); rc != CMM_READY)
        return rc;
    if (homed != HOMED)
        return CMM_ERROR;
    std::string reply;
    if (const enCMMStatus rc = Command("BHIM", reply, 1, 1); rc != CMM_READY)
        return rc;
    // The markers are searched in order (Y after X, Z after Y), so letters inside the echoed
    // prefix before X are not taken for Y or Z.
    const size_t xAt = reply.find('X');
    const size_t yAt = xAt == std::string::npos ? xAt : reply.find('Y', xAt + 1);
    const size_t zAt = yAt == std::string::npos ? yAt : reply.find('Z', yAt + 1);
    // X must not be the first character. A malformed answer gives CMM_COMM_WARNING without an
    // error entry.
    if (xAt == std::string::npos || xAt < 1 || yAt == std::string::npos || zAt == std::string::npos)
        return CMM_COMM_WARNING;
    const std::string_view text(reply);
    CControllerReading reading("position", reply);
    double x = 0.0, y = 0.0, z = 0.0;
    // An answer ending "X10.5Y-2Z300" reads x 10.5, y -2 and z 300, with the Z number running to
    // the end of the text.
    if (!reading.Number(text.substr(xAt + 1, yAt - xAt - 1), x) ||
        !reading.Number(text.substr(yAt + 1, zAt - yAt - 1), y) || !reading.Number(text.substr(zAt + 1), z)) {
        AddError(reading.Cause());
        return CMM_COMM_WARNING;
    }
    // W is left as it was.
    position.x = float(x);
    position.y = float(y);
    position.z = float(z);
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::SetupProbePin(const tagPROBEPIN& pin) {
    double scale[3];
    if (const enCMMStatus rc = ReadTravelScaleFactors(scale); rc != CMM_READY)
        return rc;
    // Reached only after the travel scale factors were read; a failed read returns its status and
    // sends nothing.
    return Send(fw::Format("BHD0 %f,%f,%f", double(pin.x), double(pin.y), double(pin.z)));
}

enCMMStatus CProtocolBrenmoor::GetProbePin(tagPROBEPIN& pin) {
    std::string reply;
    if (Command("BHD0", reply, 1, 1) != CMM_READY)
        return CMM_ERROR;
    if (reply.size() < 3) {
        AddError("Invalid response to BHD0 Command");
        return CMM_ERROR;
    }
    // Three characters are dropped, and three nonempty fields are needed; any further fields are
    // ignored.
    const std::vector<std::string> fields = Fields(reply, 3);
    if (fields.size() < 3 || fields[0].empty() || fields[1].empty() || fields[2].empty()) {
        AddError("Invalid response to BHD0 Command during Tokenize");
        return CMM_ERROR;
    }
    pin.x = float(fw::ToDouble(fields[0]));
    pin.y = float(fw::ToDouble(fields[1]));
    pin.z = float(fw::ToDouble(fields[2]));
    return CMM_READY;
}
