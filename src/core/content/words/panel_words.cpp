#include "panel_words.h"

#include "change_words.h"
#include "common_words.h"
#include "path_text.h"

namespace kestrune::messages {

namespace {

constexpr std::string_view kOverwritten = "使用已有文件\n已覆盖内容";

constexpr std::string_view kCreated = "使用新建文件\n已创建并写入";

std::string notWritten(std::string_view why) {
    return "未成功写入\n" + std::string(why);
}

std::string stopNotice(const RecordKind& kind, std::string_view fileName, bool defaults,
                       const LoadStop& stop) {
    const std::string what =
        defaults ? "未能填完默认值" : "未能完整读取 " + std::string(fileName) + ".yml";
    return what + "\n" + loadStopReason(kind, stop);
}

std::string fieldName(const RecordKind& kind, std::size_t field) {
    std::string label(kind.fields[field].label);
    if (label.ends_with(":"))
        label.pop_back();
    return inQuotes(label);
}

std::string expectedInWords(yaml::ValueKind kind) {
    switch (kind) {
    case yaml::ValueKind::Boolean:
        return "true 或 false";
    case yaml::ValueKind::Integer:
    case yaml::ValueKind::Float:
        return "数字";
    case yaml::ValueKind::Timestamp:
        return "时间";
    default:
        return "文字";
    }
}

} // namespace

std::string loadNotice(const RecordKind& kind, std::string_view fileName, const SessionLoad& load) {
    if (load.stop)
        return stopNotice(kind, fileName, load.session.isNew(), *load.stop);
    const std::string what = "未能读取 " + std::string(fileName) + ".yml\n";
    if (load.rootNotMapping)
        return what + std::string(kNotAMapping);
    if (load.failure)
        return what + describe(*load.failure, fileKindOf(kind));
    if (!load.duplicateKeys.empty()) {
        std::string keys;
        for (const yaml::DuplicateKey& duplicate : load.duplicateKeys)
            keys += (keys.empty() ? "" : "，") + lineColumn(duplicate.line, duplicate.column) +
                    duplicateKeyProblem(duplicate);
        return std::string(fileName) + ".yml 中有重复的键，只显示并保留最后一个值\n" + keys;
    }
    return {};
}

std::string refusalNotice(const RecordKind& kind, const SaveRefusal& refusal) {
    using Reason = SaveRefusal::Reason;
    std::string why;
    switch (refusal.reason) {
    case Reason::BadName:
        why = nameRule(*refusal.nameProblem);
        break;
    case Reason::WrongKind:
        why = fieldName(kind, refusal.field) + "应为" + expectedInWords(refusal.expected) +
              "（键 " + inQuotes(refusal.key) + "）";
        break;
    case Reason::BadYaml:
        why = fieldName(kind, refusal.field) + "中的 YAML 有误：" +
              describe(*refusal.readError, "YAML");
        break;
    case Reason::OtherNotKeys:
        why = fieldName(kind, refusal.field) + "应为“键: 值”的映射";
        break;
    case Reason::OtherKeyTaken:
        why = fieldName(kind, refusal.field) + "中的键 " + inQuotes(refusal.key) +
              " 已有自己的输入框，请在那里填写";
        break;
    case Reason::Unwritable:
        why = writeProblem(*refusal.writeError);
        break;
    case Reason::LinkOutside:
        why = linkOutsideReason(*refusal.link);
        break;
    }
    return notWritten(why);
}

std::string saveNotice(const SessionSave& save) {
    switch (save.result) {
    case SessionSave::Result::Overwritten:
        return std::string(kOverwritten);
    case SessionSave::Result::Created:
        return std::string(kCreated);
    case SessionSave::Result::WriteFailed:
        break;
    }
    return notWritten(writeFailureReason(*save.writeError) + "：" +
                      displayPath(save.writeError->path));
}

std::string missingFolderLine(const std::filesystem::path& folder) {
    return "文件夹不存在：" + displayPath(folder);
}

std::string removedFileLine(std::string_view fileName) {
    return inQuotes(std::string(fileName) + ".yml") + "已被删除，保存会重新创建";
}

std::string unsavedChangesQuestion(std::string_view fileName) {
    const std::string file =
        fileName.empty() ? std::string("新文件") : inQuotes(std::string(fileName) + ".yml");
    return file + "有未保存的更改。\n" + std::string(kSaveChangesQuestion);
}

std::string createFolderQuestion(const std::filesystem::path& folder) {
    return "创建文件夹 " + displayPath(folder) + "?";
}

std::string overwriteUnreadQuestion(std::string_view fileName) {
    return inQuotes(std::string(fileName) + ".yml") + "已存在，而这里显示的不是它的内容。\n覆盖它?";
}

std::string overwriteChangedQuestion(std::string_view fileName) {
    return inQuotes(std::string(fileName) + ".yml") + "在读取之后已在磁盘上被更改。\n覆盖它?";
}

std::string rewriteWholeQuestion(std::string_view fileName, const yaml::InPlaceProblem& problem) {
    return inQuotes(std::string(fileName) + ".yml") + " 的改动无法只写在原处：" +
           inPlaceReason(problem) +
           "\n保存将按模块的格式重写整个文件（键重新排序、引号统一、别名展开）。\n继续?";
}

std::string startupNotice(const std::vector<CatalogueProblem>& problems) {
    std::string unreadable;
    std::string skipped;
    for (const CatalogueProblem& problem : problems) {
        const bool unreported = problem.kind == CatalogueProblem::Kind::FolderUnreadable &&
                                !contentFolder(problem.list).reportedAtStart;
        if (unreported)
            continue; // its editor names it
        std::string& list =
            problem.kind == CatalogueProblem::Kind::FolderUnreadable ? unreadable : skipped;
        list.append("\n").append(displayPath(problem.folder));
        if (problem.kind == CatalogueProblem::Kind::FolderUnreadable)
            list.append("（").append(problem.reason).append("）");
        else
            list.append(" 中有 ")
                .append(std::to_string(problem.skipped))
                .append(" 个文件名不是有效的 UTF-8 文字，未列出");
    }
    std::string text;
    if (!unreadable.empty())
        text = "无法读取以下文件夹，它们的列表为空：" + unreadable;
    if (!skipped.empty())
        text += std::string(text.empty() ? "" : "\n") + "有些文件未列出：" + skipped;
    return text;
}

std::string openNamedAction(std::string_view name) {
    return "打开 " + inQuotes(name);
}

std::string noPanelFor(ListId list) {
    return std::string(contentFolder(list).noun) + "文件没有编辑面板";
}

std::string usedByLine(std::size_t files) {
    return "被 " + std::to_string(files) + " 个文件引用";
}

std::string searchHitItem(ListId list, std::string_view file, std::string_view key,
                          std::string_view value, bool inKey) {
    std::string item = std::string(contentFolder(list).noun) + " " + std::string(file) + " · ";
    if (inKey)
        return item.append("键 ").append(key);
    return item.append(key).append(" · ").append(value);
}

std::string searchStatus(std::size_t hits, std::size_t files, bool done, bool capped,
                         std::size_t skipped) {
    std::string status;
    if (!done)
        status = "正在查找…已找到 " + std::to_string(hits) + " 处";
    else if (hits == 0)
        status = "没有找到";
    else
        status = "找到 " + std::to_string(hits) + " 处，在 " + std::to_string(files) + " 个文件中";
    if (capped)
        status += "（只列出前 " + std::to_string(hits) + " 处）";
    if (done && skipped > 0)
        status += "；" + std::to_string(skipped) + " 个文件无法读取，未查找";
    return status;
}

std::string problemsLine(std::size_t count) {
    return std::to_string(count) + " 个问题";
}

std::string problemItem(std::size_t line, std::string_view message, std::string_view rule) {
    std::string item = line > 0 ? "第 " + std::to_string(line) + " 行：" : std::string();
    return item.append(message).append(" [").append(rule).append("]");
}

std::string referrerItem(ListId list, std::string_view name, std::string_view keys) {
    return std::string(contentFolder(list).noun) + " " + std::string(name) + "（" +
           std::string(keys) + "）";
}

std::string renamePrompt(std::string_view name) {
    return inQuotes(std::string(name) + ".yml") + "的新名称：";
}

std::string renameNotice(ListId list, std::string_view from, std::string_view to,
                         const RenameRefusal& refusal) {
    return "未能重命名\n" + renameRefusal(list, from, to, refusal);
}

std::string openNotListed(ListId list, std::string_view name) {
    return "未能打开 " + inQuotes(std::string(name) + ".yml") + "\n" +
           std::string(contentFolder(list).noun) + "的列表中没有这个文件";
}

std::string renameQuestion(const RenamePlan& plan) {
    std::string text =
        "重命名 " + inQuotes(plan.from + ".yml") + " 为 " + inQuotes(plan.to + ".yml");
    if (plan.edits.empty())
        text += "，没有文件引用它。";
    else
        text += "，并改写引用它的 " + std::to_string(plan.edits.size()) + " 个文件：";
    for (const RenameEdit& edit : plan.edits) {
        const std::string keys = listed(edit.keys);
        const std::u8string file = edit.file.filename().u8string();
        text.append("\n").append(file.begin(), file.end()).append("（").append(keys).append("）");
    }
    return text + "\n继续?";
}

std::string editStepText(std::string_view label) {
    if (label.ends_with(":"))
        label.remove_suffix(1);
    return "修改" + inQuotes(label);
}

std::string openStepText(std::string_view fileName) {
    return "打开 " + std::string(fileName) + ".yml";
}

std::string saveStepText(std::string_view fileName) {
    return "保存 " + std::string(fileName) + ".yml";
}

std::string undoAction(std::string_view step) {
    return step.empty() ? std::string("撤销(&U)") : "撤销 " + std::string(step) + "(&U)";
}

std::string redoAction(std::string_view step) {
    return step.empty() ? std::string("重做(&R)") : "重做 " + std::string(step) + "(&R)";
}

std::string changedOnDiskLine(std::string_view fileName) {
    return inQuotes(std::string(fileName) + ".yml") + " 已在磁盘上被改动";
}

std::string reloadStepText(std::string_view fileName) {
    return "重新载入 " + std::string(fileName) + ".yml";
}

std::string renameStepText(std::string_view from, std::string_view to) {
    return "重命名 " + std::string(from) + ".yml 为 " + std::string(to) + ".yml";
}

std::string forgottenStepNotice(std::string_view step) {
    return "不能撤销 " + inQuotes(step) +
           "\n撤销所需的文件内容超过了 64 MB，已不再保留；磁盘上的文件保持现状";
}

std::string overChangedQuestion(std::string_view file, bool back) {
    return inQuotes(file) + " 在这次保存之后又被改动过。" + (back ? "撤销" : "重做") +
           "这次保存会丢失那些改动。\n继续?";
}

std::string stepFailed(bool back, const UndoProblem& problem) {
    const std::string what = back ? "未能撤销保存\n" : "未能重做保存\n";
    if (problem.error)
        return what + writeFailureReason(*problem.error) + "：" + displayPath(problem.file);
    return what + displayPath(problem.file);
}

std::string saveAsPrompt(std::string_view fileName) {
    std::string prompt = "另存为：新文件的名称（不含 .yml）";
    if (!fileName.empty())
        prompt += "\n" + inQuotes(std::string(fileName) + ".yml") + " 保持不变";
    return prompt;
}

std::string saveAsTaken(std::string_view taken) {
    return "已有文件 " + inQuotes(std::string(taken) + ".yml") +
           "（大小写不计）\n另存为不会覆盖已有的文件，请换一个名称";
}

std::string deleteQuestion(ListId list, std::string_view fileName, const FileNamers& namers,
                           bool unsavedChanges) {
    std::string text = "把" + std::string(contentFolder(list).noun) + "文件 " +
                       inQuotes(std::string(fileName) + ".yml") + " 移到回收站？";
    constexpr std::size_t kListed = 10;
    if (!namers.files.empty()) {
        text += "\n\n仍有 " + std::to_string(namers.files.size()) +
                " 个文件引用它，删除后这些引用不再指向任何文件：";
        for (std::size_t i = 0; i < namers.files.size() && i < kListed; ++i) {
            const FileNamer& namer = namers.files[i];
            text += "\n  " + referrerItem(namer.list, namer.name, listed(namer.keys));
        }
        if (namers.files.size() > kListed)
            text += "\n  ……另有 " + std::to_string(namers.files.size() - kListed) + " 个";
    } else {
        text += "\n\n没有文件引用它。";
    }
    if (namers.unread > 0)
        text += "\n另有 " + std::to_string(namers.unread) + " 个文件无法读取，可能也引用它。";
    if (unsavedChanges)
        text += "\n\n表单中未保存的修改也将丢失。";
    return text;
}

std::string deleteFailed(std::string_view fileName, std::string_view reason) {
    return "未能把 " + inQuotes(std::string(fileName) + ".yml") + " 移到回收站（" +
           std::string(reason) + "）\n文件没有删除";
}

std::string deleteStepText(std::string_view fileName) {
    return "删除 " + std::string(fileName) + ".yml";
}

std::string restoreFailed(bool back, const UndoProblem& problem) {
    const std::string what = back ? "未能撤销删除\n" : "未能重做删除\n";
    if (problem.reason == UndoProblem::Reason::ChangedSince)
        return what + inQuotes(displayPath(problem.file.filename())) + " 已经又存在了";
    if (problem.error)
        return what + writeFailureReason(*problem.error) + "：" + displayPath(problem.file);
    return what + displayPath(problem.file);
}

std::string deletedChangedQuestion(std::string_view fileName) {
    return inQuotes(std::string(fileName) + ".yml") +
           " 在撤销删除之后又被改动过。重做删除会把改动后的文件移到回收站。\n继续?";
}

std::string renameStepFailed(bool back, const ChangeFailure& failure) {
    return (back ? "未能撤销重命名\n" : "未能重做重命名\n") + changeFailure(failure);
}

} // namespace kestrune::messages
