#pragma once

#include "expected.h"
#include "platform_file.h"
#include "yaml_value.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace kestrune::yaml {

struct ReadError {
    enum class Kind {
        CannotOpen,       // detail: the system's message
        TooLarge,         // the file is larger than the limit
        NotUtf8,          // position of the first byte that is not UTF-8
        Syntax,           // not valid YAML; detail: the parser's message
        SeveralDocuments, // position of the second document
        TooDeep,          // nesting past the depth limit
        TooManyNodes,     // more nodes, aliases and merged keys than the limit
        UndefinedAlias,   // detail: the alias name
        RecursiveAlias,   // an alias inside the node its anchor names
        BadScalar,        // a typed scalar that cannot be built; detail says why
        UnsupportedTag,   // detail: the tag
        UnsupportedKey,   // a sequence or mapping used as a mapping key
        BadMerge,         // "<<" with a value that is not mappings
        ExpandsTooFar,    // written out in full, past the expanded limits; detail:
                          // the alias where it passed them, or empty
    };
    Kind kind;
    std::string detail;
    std::size_t line = 0; // 1-based; 0 when unknown
    std::size_t column = 0;
    std::error_code code = {}; // CannotOpen: the system's error
};

// Bounds that keep a hostile file from exhausting the machine.
struct ReadLimits {
    std::size_t maxBytes = 32u << 20;
    std::size_t maxDepth = 500;
    std::size_t maxNodes = 2'000'000;
    // The document written out in full, every alias expanded: at most this
    // many values, and about this many bytes at most (an estimate above what
    // the writer writes). 0: no bound. Reading alone needs none, as an alias
    // shares the value it names; a document that may be written needs both.
    std::size_t maxExpandedValues = 0;
    std::size_t maxExpandedBytes = 0;
    // Keep where each mapping key stands (Document::positionOf), for
    // messages that point into the file.
    bool keyPositions = false;
};

// The limits for a file that the program may write back: no file under them
// makes the writer write more than a few hundred megabytes.
inline constexpr ReadLimits kContentLimits{.maxExpandedValues = 2'000'000,
                                           .maxExpandedBytes = 256u << 20};

// Parses one YAML 1.1 document. A leading byte-order mark is skipped; a text
// with no document (empty, or comments only) reads as a null document.
Expected<Document, ReadError> readDocument(std::string_view bytes, const ReadLimits& limits = {});
class SourceDocument;
// The same, giving `source` where each node stands in the text as well.
Expected<Document, ReadError> readDocument(std::string_view bytes, const ReadLimits& limits,
                                           SourceDocument* source);

// A file that could not be read, as a read error: too large (with its size
// where known) or not opened.
ReadError fileReadError(const platform::FileError& error, const std::filesystem::path& path);
Expected<Document, ReadError> readDocumentFile(const std::filesystem::path& path,
                                               const ReadLimits& limits = {});

} // namespace kestrune::yaml
