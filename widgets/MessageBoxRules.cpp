#include "widgets/MessageBoxRules.h"

#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/SettingsStore.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cstdint>

namespace {

unsigned TextIdOf(int id) {
    switch (id) {
    case fw::IDOK:
        return ids::kStrButtonOk;
    case fw::IDCANCEL:
        return ids::kStrButtonCancel;
    case fw::IDABORT:
        return ids::kStrButtonAbort;
    case fw::IDRETRY:
    case fw::IDTRYAGAIN:
        return ids::kStrButtonRetry;
    case fw::IDIGNORE:
        return ids::kStrButtonIgnore;
    case fw::IDYES:
        return ids::kStrButtonYes;
    case fw::IDNO:
        return ids::kStrButtonNo;
    case fw::IDYESTOALL:
        return ids::kStrButtonYesToAll;
    case fw::IDNOTOALL:
        return ids::kStrButtonNoToAll;
    case fw::IDHELP:
        return ids::kStrButtonHelp;
    case fw::IDCONTINUE:
        return ids::kStrButtonContinue;
    case fw::IDSKIP:
        return ids::kStrButtonSkip;
    case fw::IDSKIPALL:
        return ids::kStrButtonSkipAll;
    case fw::IDIGNOREALL:
        return ids::kStrButtonIgnoreAll;
    case fw::IDSIGNUP:
        return ids::kStrButtonSignUp;
    default:
        return 0;
    }
}

bool HasCheckBox(unsigned style) {
    return style & (fw::MB_DONT_DISPLAY_AGAIN | fw::MB_DONT_ASK_AGAIN);
}

} // namespace

CMessageBoxRules::CMessageBoxRules(unsigned style) : m_style(style) {
    const std::vector<int> buttons = fw::MessageBoxButtons(style);
    for (int id : buttons)
        m_buttons.push_back({id, TextIdOf(id)});
    const auto def = std::find(buttons.begin(), buttons.end(), fw::MessageBoxDefaultButton(style));
    m_defaultIndex = def == buttons.end() ? 0 : size_t(def - buttons.begin());
    m_cancelId = fw::MessageBoxCancelButton(style);
    // A plain Yes/No question is declined by Esc as by No; with the "to all" buttons beside them
    // Esc could mean either No, so that box still waits for a click.
    if ((style & fw::MB_TYPEMASK) == fw::MB_YESNO && !(style & (fw::MB_YES_TO_ALL | fw::MB_NO_TO_ALL)))
        m_cancelId = fw::IDNO;
}

bool CMessageBoxRules::HasButton(int id) const {
    return std::any_of(m_buttons.begin(), m_buttons.end(), [id](const Button& b) { return b.id == id; });
}

unsigned CMessageBoxRules::CheckBoxTextId() const {
    if (m_style & fw::MB_DONT_DISPLAY_AGAIN)
        return ids::kStrDontDisplayAgain;
    if (m_style & fw::MB_DONT_ASK_AGAIN)
        return ids::kStrDontAskAgain;
    return 0;
}

std::string CMessageBoxRules::MessageKey(const std::string& text, unsigned helpId) {
    if (helpId != 0)
        return fw::Format("%d", int(helpId));
    // 64-bit FNV-1a over the whole text: stable across builds and machines, unlike std::hash.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // The prefix keeps the name apart from the decimal help-id and sum keys.
    return fw::Format("Text%016llx", static_cast<unsigned long long>(h));
}

std::string CMessageBoxRules::LegacyKey(const std::string& text) {
    long long sum = 0;
    for (size_t i = 0; i < text.size(); ++i)
        sum += static_cast<long long>(static_cast<signed char>(text[i])) * static_cast<long long>(i);
    // The old key was a 32-bit int formatted with "%d".
    return fw::Format("%d", static_cast<int>(static_cast<uint32_t>(sum)));
}

std::optional<int> CMessageBoxRules::RememberedAnswer(const fw::SettingsStore& settings,
                                                      const std::string& text, unsigned helpId) const {
    if (!HasCheckBox(m_style))
        return std::nullopt;
    const int answer = settings.GetInt(kSection, MessageKey(text, helpId), -1);
    if (answer != -1)
        return answer;
    if (helpId != 0)
        return std::nullopt;
    // A sum key may have been written by another message with the same sum: trust it only when
    // it names a button that this box could have answered with.
    const int legacy = settings.GetInt(kSection, LegacyKey(text), -1);
    if (legacy != -1 && legacy != fw::IDHELP && HasButton(legacy))
        return legacy;
    return std::nullopt;
}

void CMessageBoxRules::StoreAnswer(fw::SettingsStore& settings, const std::string& text, unsigned helpId,
                                   int answer) {
    settings.SetInt(kSection, MessageKey(text, helpId), answer);
}

std::string CMessageBoxRules::CountdownText(const std::string& text, unsigned seconds) {
    return fw::Format("%s = %d", text.c_str(), int(seconds));
}

CMessageBoxRules::Tick CMessageBoxRules::CountDown(unsigned& seconds, bool buttonsDisabled) {
    if (seconds > 0)
        --seconds;
    if (seconds > 0)
        return Tick::Continue;
    return buttonsDisabled ? Tick::Enable : Tick::End;
}

std::string CMessageBoxRules::ShownText(const std::string& text) {
    return text.empty() ? kUnknownError : text;
}

std::string CMessageBoxRules::ShownTitle(const std::string& title) {
    return title.empty() ? kAppName : title;
}
