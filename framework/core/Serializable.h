#pragma once

#include <cstdint>

namespace fw {

class ArchiveReader;
class ArchiveWriter;

// Schema passed to Read when a record is stored inline without its own class tag.
inline constexpr unsigned kUntaggedSchema = 0xFFFFFFFFu;

// Base of every record stored in an archive under its registered class name.
class Serializable {
public:
    virtual ~Serializable() = default;

    // The registered class name and the schema the writer stores (always the newest).
    virtual const char* ClassName() const = 0;
    virtual unsigned Schema() const = 0;

    virtual void Write(ArchiveWriter& ar) const = 0;
    // schema is the one stored in the archive for this object's class, or kUntaggedSchema.
    virtual void Read(ArchiveReader& ar, unsigned schema) = 0;
};

} // namespace fw
