#pragma once

#include "framework/core/Serializable.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

// The classes a reader may create, by registered name, with the schemas each accepts.
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Serializable>()>;

    struct Entry {
        std::string name;
        unsigned schema = 0;                 // the schema the writer stores
        std::vector<unsigned> readSchemas;   // every schema a reader accepts
        Factory factory;
    };

    void Register(std::string name, unsigned schema, std::vector<unsigned> readSchemas, Factory factory);

    template <class T> void Register(std::vector<unsigned> readSchemas) {
        T probe;
        Register(probe.ClassName(), probe.Schema(), std::move(readSchemas),
                 [] { return std::shared_ptr<Serializable>(std::make_shared<T>()); });
    }

    // Adds every class of another registry (a program registers the classes of all its libraries).
    void Merge(const ClassRegistry& other);

    const Entry* Find(const std::string& name) const;
    bool Accepts(const Entry& entry, unsigned schema) const;

private:
    std::map<std::string, Entry> m_entries;
};

} // namespace fw
