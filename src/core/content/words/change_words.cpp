#include "change_words.h"

#include "common_words.h"
#include "path_text.h"
#include "system_errors.h"

namespace kestrune::messages {

namespace {

std::string blockerReason(const RenameBlocker& blocker) {
    using Why = RenameBlocker::Why;
    switch (blocker.why) {
    case Why::Unreadable:
        return "无法读取（" + systemError(*blocker.fileError) + "）";
    case Why::NotYaml:
        return "含有这个名称，但" + describe(*blocker.readError, kYamlFileKind);
    case Why::DuplicateKey:
        return "有重复的键：" + duplicateKeyProblem(*blocker.duplicate);
    case Why::Unwritable:
        return writeFailureReason(*blocker.fileError);
    case Why::LinkOutside:
        return linkOutsideReason(*blocker.link);
    case Why::LinkLoop:
        return "是绕回自身的链接（链接成环）";
    case Why::NotInPlace:
        return inPlaceReason(*blocker.inPlace);
    case Why::NamesNotUtf8:
        return "有 " + std::to_string(blocker.count) +
               " 个文件名不是有效的 UTF-8 文字，无法确定它们是否引用它";
    }
    return {};
}

std::string fileLines(const std::vector<std::filesystem::path>& files) {
    std::string text;
    for (const std::filesystem::path& file : files)
        text += "\n  " + displayPath(file);
    return text;
}

} // namespace

std::string renameRefusal(ListId list, std::string_view from, std::string_view to,
                          const RenameRefusal& refusal) {
    const std::string noun(contentFolder(list).noun);
    switch (refusal.reason) {
    case RenameRefusal::Reason::NotListed:
        return "没有名为 " + inQuotes(from) + " 的" + noun + "文件";
    case RenameRefusal::Reason::BadName:
        return inQuotes(to) + " 不能作为文件名：" + nameRule(*refusal.nameProblem);
    case RenameRefusal::Reason::Taken:
        return "已有文件 " + inQuotes(refusal.taken + ".yml") + "（不区分大小写）";
    case RenameRefusal::Reason::Blocked: {
        std::string text = "以下文件无法照改，没有做任何更改：";
        for (const RenameBlocker& blocker : refusal.blockers)
            text.append("\n")
                .append(displayPath(blocker.file))
                .append("：")
                .append(blockerReason(blocker));
        return text;
    }
    }
    return {};
}

std::string unknownRenameKind(std::string_view kind) {
    return "没有 " + inQuotes(kind) + " 这种文件（可用：" + listed(renamableListNames()) + "）";
}

std::string renameMove(const RenamePlan& plan) {
    return "重命名 " + displayPath(plan.fromFile) + " → " + displayPath(plan.toFile);
}

std::string renameEdit(const RenameEdit& edit, std::string_view from, std::string_view to) {
    return displayPath(edit.file) + "：键 " + listed(edit.keys, true) + " 的值 " + inQuotes(from) +
           " 改为 " + inQuotes(to);
}

std::string renameDone(const RenamePlan& plan) {
    return "已重命名，并改写了 " + std::to_string(plan.edits.size()) + " 个引用它的文件";
}

std::string changeFailure(const ChangeFailure& failure) {
    std::string text;
    switch (failure.reason) {
    case ChangeFailure::Reason::Busy:
        text =
            "另一个程序正在修改这个模块，或上次的改动还没有完成（" +
            displayPath(failure.file.empty() ? std::filesystem::path(kJournalName) : failure.file) +
            "）";
        break;
    case ChangeFailure::Reason::Unwritable:
        text = "未能写入";
        if (!failure.file.empty())
            text.append(" ").append(displayPath(failure.file));
        if (failure.error)
            text.append("（").append(writeFailureReason(*failure.error)).append("）");
        break;
    case ChangeFailure::Reason::ChangedSince:
        text = displayPath(failure.file) + " 在此期间被其他程序改动了";
        break;
    case ChangeFailure::Reason::Failed:
        text = "改写 " + displayPath(failure.file) + " 时失败" +
               (failure.error ? "（" + writeFailureReason(*failure.error) + "）" : std::string());
        break;
    }
    if (failure.rollBackFailed)
        return text + "；撤销已做的改动也失败了，下次启动编辑器或运行 kestrune 时会继续处理";
    return text + "，没有做任何更改";
}

std::string recoveryNotice(const Recovery& recovery) {
    switch (recovery.outcome) {
    case Recovery::Outcome::None:
        return {};
    case Recovery::Outcome::Completed:
        return "上次中断的改动已完成\n涉及的文件：" + fileLines(recovery.files);
    case Recovery::Outcome::RolledBack: {
        std::string text =
            "上次中断的改动已撤销，文件恢复原样\n涉及的文件：" + fileLines(recovery.files);
        if (!recovery.changed.empty())
            text += "\n以下文件之后被改动过，保持现状：" + fileLines(recovery.changed);
        return text;
    }
    case Recovery::Outcome::Pending:
        break;
    }
    const std::string journal = displayPath(recovery.journal);
    switch (recovery.reason) {
    case Recovery::Why::Busy:
        return "另一个程序正在修改这个模块\n它完成后，" + journal + " 会自行消失";
    case Recovery::Why::Unreadable:
        return "发现上次中断的改动，但它的记录 " + journal +
               " 无法读取或已损坏\n请检查模块中的文件，确认无误后删除这个记录文件";
    case Recovery::Why::Failed:
        return "未能完成或撤销上次中断的改动" +
               (recovery.error ? "（" + writeFailureReason(*recovery.error) + "：" +
                                     displayPath(recovery.error->path) + "）"
                               : std::string()) +
               "\n记录 " + journal + " 留待下次处理";
    }
    return {};
}

} // namespace kestrune::messages
