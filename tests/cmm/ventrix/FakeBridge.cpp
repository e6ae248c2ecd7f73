// A bridge component for the tests of the Ventrix CMM driver: registered under the bridge's ProgID,
// it appends the dispatch id of every call to "calls.log" beside the registration store and
// answers 0, or 2 with "Refused <id>" as LastError for an id listed in "refuse.txt" there, or raises
// "Broken <id>" for an id listed in "raise.txt". GetPosition gives (1, 2, 3), or the three numbers
// of "position.txt" there ("nan" and "inf" included); any other method with out-parameters gives
// the numbers of "out-<id>.txt" there ("out-0x1F.txt"), when there is one.

#include "cmm/ventrix/BridgeInterface.h"
#include "framework/core/ComponentServer.h"
#include "framework/core/DispatchCall.h"
#include "framework/core/DispatchTable.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

class FakeBridge : public fw::DispatchTable {
public:
    explicit FakeBridge(std::string folder) : DispatchTable(bridge::kProgId), m_folder(std::move(folder)) {
        for (fw::DispId id = bridge::DISPID_CONNECT; id <= bridge::DISPID_GETACCEL; ++id)
            AddMember(
                fw::Format("m%d", id), fw::InvokeKind::Method,
                [this, id](fw::DispatchCall& c) { return Method(id, c); }, id);
        AddMember(
            "LastError", fw::InvokeKind::PropertyGet,
            [this](fw::DispatchCall& c) {
                c.Return(fw::Variant(m_lastError));
                return fw::ComResult::Ok;
            },
            bridge::DISPID_LASTERROR);
    }

private:
    bool Listed(const char* file, fw::DispId id) const {
        std::vector<uint8_t> bytes;
        if (!fw::ReadFileBytes(m_folder + "/" + file, bytes))
            return false;
        return std::string(bytes.begin(), bytes.end()).find(fw::Format("0x%X", unsigned(id))) !=
               std::string::npos;
    }

    fw::ComResult Method(fw::DispId id, fw::DispatchCall& c) {
        if (FILE* f = fopen((m_folder + "/calls.log").c_str(), "a")) {
            fprintf(f, "0x%X\n", unsigned(id));
            fclose(f);
        }
        if (Listed("raise.txt", id))
            return c.Raise(fw::Format("Broken 0x%X", unsigned(id)));
        if (Listed("refuse.txt", id)) {
            m_lastError = fw::Format("Refused 0x%X", unsigned(id));
            c.Return(fw::Variant(int32_t(2)));
            return fw::ComResult::Ok;
        }
        if (id == bridge::DISPID_GETPOSITION) {
            double position[3] = {1, 2, 3};
            std::vector<uint8_t> bytes;
            if (fw::ReadFileBytes(m_folder + "/position.txt", bytes)) {
                std::istringstream in(std::string(bytes.begin(), bytes.end()));
                std::string word;
                for (size_t i = 0; i < 3 && in >> word; ++i)
                    position[i] = fw::ToDouble(word);
            }
            for (size_t i = 0; i < 3; ++i)
                c.SetOut(i, fw::Variant(position[i]));
        } else if (std::vector<uint8_t> bytes;
                   fw::ReadFileBytes(m_folder + fw::Format("/out-0x%X.txt", unsigned(id)), bytes)) {
            std::istringstream in(std::string(bytes.begin(), bytes.end()));
            std::string word;
            for (size_t i = 0; in >> word; ++i)
                c.SetOut(i, fw::Variant(fw::ToDouble(word)));
        }
        c.Return(fw::Variant(int32_t(0)));
        return fw::ComResult::Ok;
    }

    std::string m_folder;
    std::string m_lastError;
};

const fw::ComponentServer& Server() {
    static const fw::ComponentServer server({
        {"{0D3C6B11-7A2E-4C55-9F10-2B8E6D4A1C01}", "Fake bridge", bridge::kProgId, "", "Apartment", false,
         [](fw::ComponentHost& host, fw::DispatchPtr& object) {
             const std::string store = host.StorePath();
             object = std::make_shared<FakeBridge>(store.substr(0, store.rfind('/')));
             return fw::ComResult::Ok;
         }},
    });
    return server;
}

} // namespace

FW_COMPONENT_SERVER_ENTRY_POINTS(Server)
