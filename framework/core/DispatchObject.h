#pragma once

#include "framework/core/ComResult.h"
#include "framework/core/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fw {

using DispId = int32_t;

// How a member is called: as a method, or to read, write or write by reference a property.
enum class InvokeKind { Method, PropertyGet, PropertyPut, PropertyPutRef };

// What a member that raised an error tells its caller.
struct DispatchError {
    std::string source;
    std::string description;
};

// A component object that callers reach late-bound: they look a member up by name and call it by its
// dispatch id with a list of arguments (first argument first; a property put passes the new value
// last). Objects are shared by whoever holds them. An apartment object answers only on the thread
// that created it.
class DispatchObject : public std::enable_shared_from_this<DispatchObject> {
public:
    enum class Threading { Apartment, Free };

    virtual ~DispatchObject();
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    ComResult GetIDsOfNames(const std::string& name, DispId& id);
    // result and error may be null when the caller does not want them. A member that raised an
    // error gives ComResult::Exception with its description in error.
    ComResult Invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result = nullptr,
                     DispatchError* error = nullptr);

    // The creator applies the threading model that the class is registered with: an apartment
    // object belongs to the calling thread from now on, a free one to every thread.
    void SetThreading(Threading threading);
    bool AnswersOnThisThread() const;

    // Objects of this kind alive in this program or library: a server may be unloaded at none.
    static long LiveObjects();

protected:
    explicit DispatchObject(Threading threading = Threading::Apartment);

    virtual ComResult DoGetIDsOfNames(const std::string& name, DispId& id) = 0;
    // result and error start empty.
    virtual ComResult DoInvoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant& result,
                               DispatchError& error) = 0;

private:
    Threading m_threading;
    std::thread::id m_owner;
};

} // namespace fw
