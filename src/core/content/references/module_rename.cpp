#include "module_rename.h"

#include "parallel_steps.h"
#include "record_references.h"

#include <algorithm>
#include <utility>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// The path of a reference in a document: its dotted key, and its item.
yaml::ValuePath pathOf(const NamedFile& named) {
    yaml::ValuePath path;
    std::string_view key = named.key;
    for (;;) {
        const std::size_t dot = key.find('.');
        path.push_back(yaml::PathStep::keyed(key.substr(0, dot)));
        if (dot == std::string_view::npos)
            break;
        key.remove_prefix(dot + 1);
    }
    if (named.item)
        path.push_back(yaml::PathStep::at(*named.item));
    return path;
}

struct Job {
    const RecordKind* kind;
    std::string_view name;
    fs::path file;
};

// What one file of a naming kind gives the plan: nothing, an edit, or why
// the rename cannot be made.
struct Examined {
    std::optional<RenameEdit> edit;
    std::optional<RenameBlocker> blocker;
};

RenameBlocker blocked(const fs::path& file, RenameBlocker::Why why) {
    RenameBlocker blocker;
    blocker.file = file;
    blocker.why = why;
    return blocker;
}

Examined examine(const fs::path& root, const Job& job, ListId list, std::string_view from,
                 std::string_view to) {
    const yaml::ReadLimits& limits = yaml::kContentLimits;
    const auto bytes = platform::readFile(job.file, limits.maxBytes);
    if (!bytes) {
        switch (platform::meaningOf(bytes.error().code)) {
        case platform::ErrorMeaning::IsAFolder:
        case platform::ErrorMeaning::NotFound: // gone since it was listed, or a link to nothing
            return {};
        case platform::ErrorMeaning::TooManyLinkLevels:
            return {std::nullopt, blocked(job.file, RenameBlocker::Why::LinkLoop)};
        default:
            break;
        }
        if (bytes.error().code == std::errc::invalid_argument)
            return {}; // a pipe or a device: no file of the module
        RenameBlocker blocker = blocked(job.file, RenameBlocker::Why::Unreadable);
        blocker.fileError = bytes.error();
        return {std::nullopt, std::move(blocker)};
    }
    const auto document = yaml::readDocument(bytes.value(), limits);
    if (!document) {
        // A file that does not read cannot name the file unless its text holds the name.
        if (bytes->find(from) == std::string::npos)
            return {};
        RenameBlocker blocker = blocked(job.file, RenameBlocker::Why::NotYaml);
        blocker.readError = document.error();
        return {std::nullopt, std::move(blocker)};
    }
    std::vector<NamedFile> naming = namedFiles(*job.kind, document->root());
    std::erase_if(naming,
                  [&](const NamedFile& named) { return named.list != list || named.name != from; });
    if (naming.empty())
        return {};
    if (!document->duplicateKeys().empty()) {
        RenameBlocker blocker = blocked(job.file, RenameBlocker::Why::DuplicateKey);
        blocker.duplicate = document->duplicateKeys().front();
        return {std::nullopt, std::move(blocker)};
    }
    if (auto link = linkOutside(root, job.file)) {
        RenameBlocker blocker = blocked(job.file, RenameBlocker::Why::LinkOutside);
        blocker.link = std::move(link);
        return {std::nullopt, std::move(blocker)};
    }
    if (auto refusal = platform::writeRefusal(job.file)) {
        RenameBlocker blocker = blocked(job.file, RenameBlocker::Why::Unwritable);
        blocker.fileError = std::move(refusal);
        return {std::nullopt, std::move(blocker)};
    }
    auto edit = yaml::InPlaceEdit::open(bytes.value(), limits);
    if (!edit) { // the reader took it a moment ago
        RenameBlocker blocker = blocked(job.file, RenameBlocker::Why::NotYaml);
        blocker.readError = edit.error();
        return {std::nullopt, std::move(blocker)};
    }
    RenameEdit changed{job.file, job.kind->list, std::string(job.name), {}, bytes.value(), {}};
    const auto notInPlace = [&](const yaml::InPlaceProblem& problem) {
        RenameBlocker blocker = blocked(job.file, RenameBlocker::Why::NotInPlace);
        blocker.inPlace = problem;
        return Examined{std::nullopt, std::move(blocker)};
    };
    for (const NamedFile& named : naming) {
        const yaml::ValuePath path = pathOf(named);
        if (auto done = edit->set(path, yaml::Value::string(to)); !done)
            return notInPlace(done.error());
        changed.keys.push_back(yaml::pathText(path));
    }
    auto after = edit->finish();
    if (!after)
        return notInPlace(after.error());
    changed.after = std::move(after).value();
    return {std::move(changed), std::nullopt};
}

Failure<RenameRefusal> refused(RenameRefusal::Reason reason) {
    RenameRefusal refusal;
    refusal.reason = reason;
    return Failure{std::move(refusal)};
}

} // namespace

Expected<RenamePlan, RenameRefusal> planRename(const fs::path& root, ListId list,
                                               std::string_view from, std::string_view to) {
    // The module as it is now: files made since the lists were shown, or
    // renamed by this program, are there, and files changed since are read
    // as they are.
    const ContentCatalogue catalogue = buildCatalogueAt(root);
    const NameList& names = catalogue.names(list);
    const std::size_t firstFile = catalogue.firstFileRow(list);
    if (std::find(names.begin() + static_cast<std::ptrdiff_t>(firstFile), names.end(), from) ==
        names.end())
        return refused(RenameRefusal::Reason::NotListed);
    if (const auto problem = checkFileName(to)) {
        auto refusal = refused(RenameRefusal::Reason::BadName);
        refusal.error.nameProblem = problem;
        return refusal;
    }
    const std::string folded = windowsCaseFolded(to);
    for (std::size_t row = firstFile; row < names.size(); ++row) {
        if (names[row] != from && windowsCaseFolded(names[row]) == folded) {
            auto refusal = refused(RenameRefusal::Reason::Taken);
            refusal.error.taken = names[row];
            return refusal;
        }
    }
    if (auto same = sameNameIgnoringCase(catalogue.folder(list), to); same && *same != from) {
        auto refusal = refused(RenameRefusal::Reason::Taken);
        refusal.error.taken = *same;
        return refusal;
    }

    RenamePlan plan{root,
                    list,
                    std::string(from),
                    std::string(to),
                    catalogue.fileOf(list, from),
                    catalogue.fileOf(list, to),
                    {},
                    {}};
    std::vector<RenameBlocker> blockers;
    if (auto link = linkOutside(root, plan.fromFile)) {
        RenameBlocker blocker = blocked(plan.fromFile, RenameBlocker::Why::LinkOutside);
        blocker.link = std::move(link);
        blockers.push_back(std::move(blocker));
    } else if (auto bytes = platform::readFile(plan.fromFile, yaml::kContentLimits.maxBytes)) {
        plan.fromBytes = std::move(bytes).value();
    } else {
        RenameBlocker blocker = blocked(plan.fromFile, RenameBlocker::Why::Unreadable);
        blocker.fileError = bytes.error();
        blockers.push_back(std::move(blocker));
    }

    std::vector<Job> jobs;
    for (const RecordKind* kind : kindsNaming(list)) {
        for (const CatalogueProblem& problem : catalogue.problems) {
            if (problem.kind == CatalogueProblem::Kind::NamesSkipped &&
                problem.folder == catalogue.folder(kind->list)) {
                RenameBlocker blocker = blocked(problem.folder, RenameBlocker::Why::NamesNotUtf8);
                blocker.count = problem.skipped;
                blockers.push_back(std::move(blocker));
            }
        }
        const NameList& files = catalogue.names(kind->list);
        for (std::size_t row = catalogue.firstFileRow(kind->list); row < files.size(); ++row)
            jobs.push_back({kind, files[row], catalogue.fileOf(kind->list, files[row])});
    }
    std::vector<Examined> examined(jobs.size());
    runSteps(jobs.size(), platform::usableCores(), [&](std::size_t i) {
        examined[i] = examine(root, jobs[i], list, from, to);
        return true;
    });
    for (Examined& one : examined) {
        if (one.blocker)
            blockers.push_back(std::move(*one.blocker));
        else if (one.edit)
            plan.edits.push_back(std::move(*one.edit));
    }
    if (!blockers.empty()) {
        auto refusal = refused(RenameRefusal::Reason::Blocked);
        refusal.error.blockers = std::move(blockers);
        return refusal;
    }
    return plan;
}

Expected<void, ChangeFailure> commitRename(const RenamePlan& plan, const ChangeProgress& progress) {
    std::vector<FileChange> changes;
    changes.reserve(plan.edits.size() + 1);
    changes.push_back({FileChange::Kind::Move, plan.fromFile, plan.toFile, plan.fromBytes, {}});
    for (const RenameEdit& edit : plan.edits)
        changes.push_back({FileChange::Kind::Replace, edit.file, {}, edit.before, edit.after});
    return commitChange(plan.root, changes, progress);
}

Expected<void, ChangeFailure> undoRename(const RenamePlan& plan, const ChangeProgress& progress) {
    return commitRename(reversed(plan), progress);
}

RenamePlan reversed(const RenamePlan& plan) {
    RenamePlan back = plan;
    std::swap(back.from, back.to);
    std::swap(back.fromFile, back.toFile);
    for (RenameEdit& edit : back.edits)
        std::swap(edit.before, edit.after);
    return back;
}

std::optional<ListId> renamableListNamed(std::string_view kind) {
    for (const ContentFolder& folder : contentFolders())
        if (!folder.renameKind.empty() && folder.renameKind == kind)
            return folder.list;
    return std::nullopt;
}

std::vector<std::string_view> renamableListNames() {
    std::vector<std::string_view> names;
    for (const ContentFolder& folder : contentFolders())
        if (!folder.renameKind.empty())
            names.push_back(folder.renameKind);
    return names;
}

} // namespace kestrune
