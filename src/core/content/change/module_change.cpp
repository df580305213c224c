#include "module_change.h"

#include "content_hash.h"
#include "parallel_steps.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>
#include <set>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalMagic = "KESTRUNE-CHANGE 1\n";
// Threads that write the new contents: each write waits mostly for the disk.
constexpr std::size_t kWriters = 8;
constexpr std::size_t kMaxJournalBytes = std::size_t{1} << 31;

// One file of a change as the journal records it.
struct Entry {
    FileChange::Kind kind = FileChange::Kind::Replace;
    fs::path file;          // replaced (a link resolved), or moved
    fs::path to;            // where it moves
    fs::path temporary;     // its new content, beside it
    std::string before;     // a replaced file's old content
    std::uint64_t hash = 0; // of a replaced file's new content, or of a moved file's
    std::uint64_t size = 0;
};

struct Journal {
    std::string id;
    std::vector<Entry> entries;
};

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string newId() {
    std::random_device device;
    const std::uint64_t drawn = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return hex(drawn);
}

std::string relativeText(const fs::path& root, const fs::path& path) {
    fs::path relative = path.lexically_relative(root);
    if (relative.empty())
        relative = path;
    const std::u8string text = relative.generic_u8string();
    return {text.begin(), text.end()};
}

fs::path pathFrom(const fs::path& root, std::string_view text) {
    const fs::path path(std::u8string(text.begin(), text.end()));
    return path.is_absolute() ? path : (root / path).lexically_normal();
}

void field(std::string& out, std::string_view name, std::string_view bytes) {
    out.append(name).append(" ").append(std::to_string(bytes.size())).append("\n");
    out.append(bytes).append("\n");
}

std::string written(const fs::path& root, const Journal& journal) {
    std::string out(kJournalMagic);
    field(out, "id", journal.id);
    for (const Entry& entry : journal.entries) {
        const std::u8string temporary = entry.temporary.filename().u8string();
        if (entry.kind == FileChange::Kind::Replace) {
            out += "replace\n";
            field(out, "file", relativeText(root, entry.file));
            field(out, "temporary", std::string(temporary.begin(), temporary.end()));
            field(out, "before", entry.before);
            out += "after " + std::to_string(entry.size) + " " + hex(entry.hash) + "\n";
        } else {
            out += "move\n";
            field(out, "file", relativeText(root, entry.file));
            field(out, "to", relativeText(root, entry.to));
            out += "moved " + std::to_string(entry.size) + " " + hex(entry.hash) + "\n";
        }
    }
    out += "end " + hex(contentHash(out)) + "\n";
    return out;
}

// Reads a journal back; nothing for one that is damaged.
class JournalReader {
public:
    explicit JournalReader(std::string_view text) : text_(text) {}

    std::optional<Journal> read(const fs::path& root) {
        const std::size_t end = text_.rfind("end ");
        if (!text_.starts_with(kJournalMagic) || end == std::string_view::npos ||
            text_.substr(end) != "end " + hex(contentHash(text_.substr(0, end))) + "\n")
            return std::nullopt;
        text_ = text_.substr(kJournalMagic.size(), end - kJournalMagic.size());
        Journal journal;
        if (!field("id", journal.id))
            return std::nullopt;
        while (!text_.empty()) {
            Entry entry;
            std::string file, other;
            if (word("replace")) {
                if (!field("file", file) || !field("temporary", other) ||
                    !field("before", entry.before) || !numbers("after", entry.size, entry.hash))
                    return std::nullopt;
                entry.file = pathFrom(root, file);
                entry.temporary =
                    entry.file.parent_path() / fs::path(std::u8string(other.begin(), other.end()));
            } else if (word("move")) {
                entry.kind = FileChange::Kind::Move;
                if (!field("file", file) || !field("to", other) ||
                    !numbers("moved", entry.size, entry.hash))
                    return std::nullopt;
                entry.file = pathFrom(root, file);
                entry.to = pathFrom(root, other);
            } else {
                return std::nullopt;
            }
            journal.entries.push_back(std::move(entry));
        }
        return journal;
    }

private:
    bool word(std::string_view name) {
        if (!text_.starts_with(name) || text_.substr(name.size()).substr(0, 1) != "\n")
            return false;
        text_.remove_prefix(name.size() + 1);
        return true;
    }
    bool number(std::uint64_t& value, int base, char ending) {
        const auto [next, error] =
            std::from_chars(text_.data(), text_.data() + text_.size(), value, base);
        if (error != std::errc() || next == text_.data() + text_.size() || *next != ending)
            return false;
        text_.remove_prefix(static_cast<std::size_t>(next - text_.data()) + 1);
        return true;
    }
    bool label(std::string_view name) {
        if (!text_.starts_with(name) || text_.substr(name.size()).substr(0, 1) != " ")
            return false;
        text_.remove_prefix(name.size() + 1);
        return true;
    }
    bool field(std::string_view name, std::string& value) {
        std::uint64_t size = 0;
        if (!label(name) || !number(size, 10, '\n') || size >= text_.size() || text_[size] != '\n')
            return false;
        value.assign(text_.substr(0, size));
        text_.remove_prefix(size + 1);
        return true;
    }
    bool numbers(std::string_view name, std::uint64_t& size, std::uint64_t& hash) {
        return label(name) && number(size, 10, ' ') && number(hash, 16, '\n');
    }

    std::string_view text_;
};

fs::path journalOf(const fs::path& root) {
    return root / fs::path(std::u8string(kJournalName.begin(), kJournalName.end()));
}

fs::path lockOf(const fs::path& root) {
    return root / fs::path(std::u8string(kLockName.begin(), kLockName.end()));
}

std::optional<std::string> contentOf(const fs::path& file) {
    auto bytes = platform::readFile(file, kMaxJournalBytes);
    if (!bytes)
        return std::nullopt;
    return std::move(bytes).value();
}

bool holdsNew(const Entry& entry, const std::optional<std::string>& content) {
    return content && content->size() == entry.size && contentHash(*content) == entry.hash;
}

bool isThere(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Where each file of a journal stands now.
enum class State {
    Before,      // as it was: the change has not touched it
    BeforeReady, // as it was, and its new content waits beside it
    After,       // as the change leaves it
    Other,       // neither: changed by someone else since
};

State stateOf(const Entry& entry) {
    if (entry.kind == FileChange::Kind::Move) {
        const bool from = isThere(entry.file);
        const bool to = isThere(entry.to);
        if (!from && to && holdsNew(entry, contentOf(entry.to)))
            return State::After;
        if (from && !to && holdsNew(entry, contentOf(entry.file)))
            return State::BeforeReady;
        return State::Other;
    }
    const auto content = contentOf(entry.file);
    if (holdsNew(entry, content))
        return State::After;
    if (content != entry.before)
        return State::Other;
    return holdsNew(entry, contentOf(entry.temporary)) ? State::BeforeReady : State::Before;
}

void removeFile(const fs::path& file) {
    std::error_code error;
    fs::remove(file, error);
}

void syncFolders(const std::vector<Entry>& entries) {
    std::set<fs::path> folders;
    for (const Entry& entry : entries) {
        folders.insert(entry.file.parent_path());
        if (entry.kind == FileChange::Kind::Move)
            folders.insert(entry.to.parent_path());
    }
    for (const fs::path& folder : folders)
        platform::syncFolder(folder);
}

void removeJournal(const fs::path& root) {
    removeFile(journalOf(root));
    platform::syncFolder(root);
}

// Puts one file back as it was; false when that failed.
bool undo(const Entry& entry) {
    if (entry.kind == FileChange::Kind::Move)
        return platform::moveFileNoReplace(entry.to, entry.file).ok();
    return platform::writeFileAtomically(entry.file, entry.before).ok();
}

Recovery recoverLocked(const fs::path& root) {
    Recovery recovery;
    recovery.journal = journalOf(root);
    const auto bytes = platform::readFile(recovery.journal, kMaxJournalBytes);
    if (!bytes) {
        const std::error_condition missing = std::errc::no_such_file_or_directory;
        if (bytes.error().code == missing)
            return recovery; // finished meanwhile by its own program
        recovery.outcome = Recovery::Outcome::Pending;
        recovery.reason = Recovery::Why::Unreadable;
        recovery.error = bytes.error();
        return recovery;
    }
    const auto journal = JournalReader(bytes.value()).read(root);
    if (!journal) {
        recovery.outcome = Recovery::Outcome::Pending;
        recovery.reason = Recovery::Why::Unreadable;
        return recovery;
    }
    std::vector<State> states;
    for (const Entry& entry : journal->entries) {
        recovery.files.push_back(entry.file);
        states.push_back(stateOf(entry));
    }
    const bool complete = std::all_of(states.begin(), states.end(), [](State state) {
        return state == State::After || state == State::BeforeReady;
    });
    const auto failed = [&](const platform::FileError& error) {
        recovery.outcome = Recovery::Outcome::Pending;
        recovery.reason = Recovery::Why::Failed;
        recovery.error = error;
        return recovery;
    };
    for (std::size_t i = 0; i < journal->entries.size(); ++i) {
        const Entry& entry = journal->entries[i];
        if (complete && states[i] == State::BeforeReady) {
            const auto done = entry.kind == FileChange::Kind::Move
                                  ? platform::moveFileNoReplace(entry.file, entry.to)
                                  : platform::commitReplacement({entry.file, entry.temporary});
            if (!done)
                return failed(done.error());
        } else if (!complete && states[i] == State::After) {
            if (!undo(entry))
                return failed(platform::FileError{entry.file, {}, {}});
        } else if (!complete && states[i] == State::Other) {
            recovery.changed.push_back(entry.file);
        }
    }
    for (const Entry& entry : journal->entries)
        if (entry.kind == FileChange::Kind::Replace && isThere(entry.temporary))
            removeFile(entry.temporary);
    syncFolders(journal->entries);
    removeJournal(root);
    recovery.outcome = complete ? Recovery::Outcome::Completed : Recovery::Outcome::RolledBack;
    return recovery;
}

} // namespace

namespace {

// What a change killed before it wrote its journal leaves: the journal's own
// temporary, half written, and on POSIX the lock file. Only the lock's holder
// writes a journal, so whoever takes the lock may remove them.
void removeLeftovers(const fs::path& root) {
    bool temporaries = false;
    if (const auto listing = platform::listFolder(root, ".tmp"))
        for (const std::string& name : listing->names)
            temporaries = temporaries ||
                          platform::temporaryTargetName(name + ".tmp") == std::string(kJournalName);
    if (!temporaries && !isThere(lockOf(root)))
        return;
    const auto lock = platform::ExclusiveLock::tryAcquire(lockOf(root));
    if (!lock || hasPendingChange(root))
        return; // a change is under way
    platform::removeStaleTemporaries(journalOf(root), fs::file_time_type::clock::now());
} // the lock goes, and with it its file

} // namespace

Recovery recoverChange(const fs::path& root) {
    if (!hasPendingChange(root)) {
        removeLeftovers(root);
        return {};
    }
    auto lock = platform::ExclusiveLock::tryAcquire(lockOf(root));
    if (!lock) {
        Recovery busy;
        busy.outcome = Recovery::Outcome::Pending;
        busy.reason = Recovery::Why::Busy;
        busy.error = lock.error();
        busy.journal = journalOf(root);
        return busy;
    }
    return recoverLocked(root);
}

fs::path journalPath(const fs::path& root) {
    return journalOf(root);
}

bool hasPendingChange(const fs::path& root) {
    return isThere(journalOf(root));
}

Expected<void, ChangeFailure> commitChange(const fs::path& root,
                                           const std::vector<FileChange>& changes,
                                           const ChangeProgress& progress) {
    const auto reached = [&](ChangeStep step, std::size_t file) {
        if (progress)
            progress(step, file);
    };
    if (changes.empty())
        return {};
    auto lock = platform::ExclusiveLock::tryAcquire(lockOf(root));
    if (!lock)
        return Failure{ChangeFailure{ChangeFailure::Reason::Busy, {}, lock.error()}};
    if (hasPendingChange(root) && recoverLocked(root).outcome == Recovery::Outcome::Pending)
        return Failure{ChangeFailure{ChangeFailure::Reason::Busy, journalOf(root), {}}};
    platform::removeStaleTemporaries(journalOf(root), fs::file_time_type::clock::now());

    Journal journal{newId(), {}};
    for (const FileChange& change : changes) {
        Entry entry;
        entry.kind = change.kind;
        entry.file = change.file;
        if (change.kind == FileChange::Kind::Move) {
            entry.to = change.to;
            entry.hash = contentHash(change.before);
            entry.size = change.before.size();
        } else {
            // A link that stays in the module is written through.
            if (platform::isLink(change.file)) {
                auto target = platform::resolvedPath(change.file);
                if (!target)
                    return Failure{
                        ChangeFailure{ChangeFailure::Reason::Failed, change.file, target.error()}};
                entry.file = std::move(target).value();
            }
            entry.temporary = platform::temporarySibling(entry.file, journal.id);
            entry.before = change.before;
            entry.hash = contentHash(change.after);
            entry.size = change.after.size();
        }
        if (stateOf(entry) != State::Before && stateOf(entry) != State::BeforeReady)
            return Failure{ChangeFailure{ChangeFailure::Reason::ChangedSince, change.file, {}}};
        journal.entries.push_back(std::move(entry));
    }

    // The journal first: a crash while the new contents are written leaves
    // nothing that the next start does not remove.
    if (auto recorded = platform::writeFileAtomically(journalOf(root), written(root, journal));
        !recorded)
        return Failure{
            ChangeFailure{ChangeFailure::Reason::Unwritable, journalOf(root), recorded.error()}};
    reached(ChangeStep::Recorded, 0);
    std::vector<std::optional<platform::FileError>> errors(changes.size());
    const std::vector<unsigned char> prepared =
        runSteps(changes.size(), kWriters, [&](std::size_t i) {
            if (changes[i].kind == FileChange::Kind::Move)
                return true;
            const Entry& entry = journal.entries[i];
            auto made = platform::prepareReplacement(entry.file, changes[i].after, journal.id);
            if (!made)
                errors[i] = made.error();
            return made.ok();
        });
    const auto discardAll = [&] {
        for (const Entry& entry : journal.entries)
            if (entry.kind == FileChange::Kind::Replace)
                platform::discardReplacement({entry.file, entry.temporary});
    };
    if (std::find(prepared.begin(), prepared.end(), 0) != prepared.end()) {
        discardAll();
        removeJournal(root);
        for (std::size_t i = 0; i < errors.size(); ++i)
            if (errors[i])
                return Failure{
                    ChangeFailure{ChangeFailure::Reason::Unwritable, changes[i].file, errors[i]}};
        return Failure{ChangeFailure{ChangeFailure::Reason::Unwritable, {}, {}}};
    }

    reached(ChangeStep::Prepared, 0);

    // Each file must still hold what the change was planned against.
    std::vector<std::size_t> done;
    std::optional<ChangeFailure> failure;
    for (std::size_t i = 0; i < journal.entries.size() && !failure; ++i) {
        const Entry& entry = journal.entries[i];
        if (stateOf(entry) != State::BeforeReady) {
            failure = ChangeFailure{ChangeFailure::Reason::ChangedSince, changes[i].file, {}};
            break;
        }
        const auto made = entry.kind == FileChange::Kind::Move
                              ? platform::moveFileNoReplace(entry.file, entry.to)
                              : platform::commitReplacement({entry.file, entry.temporary});
        if (!made) {
            failure = ChangeFailure{ChangeFailure::Reason::Failed, changes[i].file, made.error()};
        } else {
            done.push_back(i);
            reached(ChangeStep::Applied, i);
        }
    }
    if (failure) {
        // Undone in the reverse order; what cannot be undone stays for the
        // next start, with the journal.
        for (auto i = done.rbegin(); i != done.rend(); ++i)
            if (!undo(journal.entries[*i]))
                failure->rollBackFailed = true;
        if (!failure->rollBackFailed) {
            discardAll();
            syncFolders(journal.entries);
            removeJournal(root);
        }
        return Failure{*failure};
    }
    syncFolders(journal.entries);
    removeJournal(root);
    reached(ChangeStep::Finished, 0);
    return {};
}

} // namespace kestrune
