#include "user_messages.h"

#include "path_text.h"
#include "reader_messages.h"
#include "system_errors.h"
#include "utf8.h"

#include <cstdio>
#include <initializer_list>

namespace kestrune::messages {

std::string inQuotes(std::string_view text) {
    return "“" + std::string(text) + "”";
}

namespace {

constexpr std::string_view kOverwritten = "使用已有文件\n已覆盖内容";
constexpr std::string_view kCreated = "使用新建文件\n已创建并写入";

std::string notWritten(std::string_view why) {
    return "未成功写入\n" + std::string(why);
}

std::string at(std::size_t line, std::size_t column) {
    if (line == 0)
        return {};
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列：";
}

std::string kindInWords(yaml::ValueKind kind) {
    using yaml::ValueKind;
    switch (kind) {
    case ValueKind::Sequence:
        return "序列";
    case ValueKind::Mapping:
        return "映射";
    case ValueKind::Boolean:
        return "布尔值";
    case ValueKind::Integer:
    case ValueKind::Float:
        return "数字";
    case ValueKind::Null:
        return "空值";
    case ValueKind::Timestamp:
        return "时间";
    case ValueKind::String:
        break;
    }
    return "文字";
}

// A read error names the kind of a key by its name.
std::string kindInWords(std::string_view name) {
    using yaml::ValueKind;
    for (const ValueKind kind : {ValueKind::Sequence, ValueKind::Mapping})
        if (name == yaml::kindName(kind))
            return kindInWords(kind);
    return "文字";
}

std::string noChoices(const FieldSpec& field) {
    if (field.choices.from != Choices::From::Names)
        return "有一个下拉框没有可选项";
    const std::string noun(contentFolder(field.choices.list).noun);
    return inQuotes(field.label) + "没有可选的" + noun + "（" + noun + "文件夹中没有文件）";
}

// The offending value: its text, or its kind where it has no text.
std::string valueInWords(const LoadStop& stop) {
    if (stop.valueKind)
        return kindInWords(*stop.valueKind);
    return inQuotes(stop.detail);
}

constexpr std::string_view kNotAMapping = "文件的内容不是“键: 值”的映射";

// What a file of the kind is, for messages: "装备文件", "宝石文件".
std::string fileKindOf(const RecordKind& kind) {
    return std::string(contentFolder(kind.list).noun) + "文件";
}

std::string stopReason(const RecordKind& kind, const LoadStop& stop) {
    using Reason = LoadStop::Reason;
    const std::string key = "键 " + inQuotes(stop.key);
    switch (stop.reason) {
    case Reason::ReadFailed:
        return describe(*stop.readError, fileKindOf(kind));
    case Reason::RootNotMapping:
        return std::string(kNotAMapping);
    case Reason::MissingKey:
        return "缺少" + key;
    case Reason::NotMapping:
        return key + " 的值是" + kindInWords(*stop.valueKind) + "，应为映射";
    case Reason::NullValue:
        return key + " 的值为空";
    case Reason::NotText:
        return key + " 的值是" + kindInWords(*stop.valueKind) + "，应为单个值";
    case Reason::BadFlag:
        return key + " 的值 " + inQuotes(stop.detail) + " 不是 true 或 false";
    case Reason::UnlistedName: {
        const FieldSpec& field = kind.fields[stop.field];
        return key + " 的值 " + valueInWords(stop) + " 不在" +
               std::string(contentFolder(field.choices.list).noun) + "的列表中";
    }
    case Reason::BadIntroduce:
        return key + " 的值是" + kindInWords(*stop.valueKind) + "，应为描述行的列表";
    case Reason::IntroduceItem:
        return key + " 的第 " + std::to_string(stop.index) + " 行不是文字";
    case Reason::EmptyChoiceList:
        return noChoices(kind.fields[stop.field]);
    }
    return {};
}

} // namespace

std::string describe(const yaml::ReadError& error, std::string_view fileKind) {
    return at(error.line, error.column) + problemOf(error, fileKind);
}

std::string problemOf(const yaml::ReadError& error, std::string_view fileKind) {
    using Kind = yaml::ReadError::Kind;
    switch (error.kind) {
    case Kind::CannotOpen:
        return "无法打开文件：" + systemError(error.code, error.detail);
    case Kind::TooLarge:
        return "文件过大" +
               (error.detail.empty() ? std::string() : "（" + error.detail + " 字节）") +
               "，无法作为" + std::string(fileKind) + "读取";
    case Kind::NotUtf8:
        return "不是有效的 UTF-8 文字";
    case Kind::Syntax:
        return syntaxError(error.detail);
    case Kind::SeveralDocuments:
        return "文件含有第二个 YAML 文档，只能有一个";
    case Kind::TooDeep:
        return "嵌套超过 " + error.detail + " 层";
    case Kind::TooManyNodes:
        return "内容超过 " + error.detail + " 项";
    case Kind::UndefinedAlias:
        return "别名 *" + error.detail + " 没有对应的锚点";
    case Kind::RecursiveAlias:
        return "别名 *" + error.detail + " 指向包含它自己的内容";
    case Kind::BadScalar:
        return "无法读取的值 " + error.detail;
    case Kind::UnsupportedTag:
        return "不支持的标签 " + error.detail;
    case Kind::UnsupportedKey:
        return "键不能是" + kindInWords(error.detail);
    case Kind::BadMerge:
        return "合并键 << 的值应为映射或映射的列表";
    case Kind::ExpandsTooFar:
        return (error.detail.empty() ? std::string("写出后内容过大")
                                     : "别名 *" + error.detail + " 展开后内容过大") +
               "，无法作为" + std::string(fileKind) + "读取";
    }
    return {};
}

std::string writeProblem(const yaml::WriteError& error) {
    const std::string where =
        error.path.empty() ? std::string() : "键 " + inQuotes(error.path) + " ";
    switch (error.kind) {
    case yaml::WriteError::Kind::NotUtf8:
        return where + "含有不是有效 UTF-8 的文字";
    case yaml::WriteError::Kind::TooLarge:
        return "写出所有别名后内容过多";
    }
    return {};
}

std::string duplicateKeyProblem(const yaml::DuplicateKey& duplicate) {
    return "键 " + inQuotes(duplicate.key) + " 已在第 " + std::to_string(duplicate.firstLine) +
           " 行出现过";
}

std::string writeFailureReason(const platform::FileError& error) {
    switch (error.refusal) {
    case platform::FileError::Refusal::ReadOnly:
        return "文件是只读的";
    case platform::FileError::Refusal::SeveralLinks:
        return "文件有多个硬链接，替换它会使这些链接分开";
    case platform::FileError::Refusal::None:
        break;
    }
    return systemError(error);
}

std::string linkOutsideReason(const LinkOutside& link) {
    if (link.loop)
        return inQuotes(displayPath(link.link)) + " 是绕回自身的链接（链接成环）";
    return inQuotes(displayPath(link.link)) + " 是指向模块之外的链接：" + displayPath(link.target);
}

namespace {

std::string stopNotice(const RecordKind& kind, std::string_view fileName, bool defaults,
                       const LoadStop& stop) {
    const std::string what =
        defaults ? "未能填完默认值" : "未能完整读取 " + std::string(fileName) + ".yml";
    return what + "\n" + stopReason(kind, stop);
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
            keys += (keys.empty() ? "" : "，") + at(duplicate.line, duplicate.column) +
                    duplicateKeyProblem(duplicate);
        return std::string(fileName) + ".yml 中有重复的键，只显示并保留最后一个值\n" + keys;
    }
    return {};
}

namespace {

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

std::string nameRule(const FileNameProblem& problem) {
    using Rule = FileNameProblem::Rule;
    switch (problem.rule) {
    case Rule::TooShort:
        return "名称至少需要 2 个字符";
    case Rule::SurroundingSpace:
        return "名称不能以空白开头或结尾";
    case Rule::Separator:
        return "名称不能含有路径分隔符 " + inQuotes(problem.part);
    case Rule::ControlCharacter: {
        std::size_t offset = 0;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X",
                      static_cast<unsigned>(utf8::decodeAt(problem.part, offset)));
        return std::string("名称含有控制字符 ") + code;
    }
    case Rule::ReservedCharacter:
        return "名称含有 Windows 不允许的字符 " + inQuotes(problem.part);
    case Rule::ReservedName:
        return inQuotes(problem.part) + " 是 Windows 的设备名";
    case Rule::TooLong:
        return "名称太长（最多 " + std::to_string(problem.limit) + " 个字符）";
    }
    return {};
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
    return inQuotes(std::string(fileName) + ".yml") + "已在磁盘上被删除，保存将重新创建它";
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

} // namespace kestrune::messages

// --- The module check's findings ---------------------------------------------

namespace kestrune::messages {

namespace {

// The pieces as one text, built once: findings can come by the hundred
// thousand.
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces)
        text += piece;
    return text;
}

} // namespace

std::string valueInWords(const yaml::Value& value) {
    using yaml::ValueKind;
    switch (value.kind()) {
    case ValueKind::Sequence:
        return value.items().empty() ? "[]" : "序列";
    case ValueKind::Mapping:
        return value.entryCount() == 0 ? "{}" : "映射";
    case ValueKind::Null:
        return "空值";
    case ValueKind::String:
        return inQuotes(value.text());
    default:
        return std::string(value.text()); // a number, a flag: unquoted, unlike a string
    }
}

std::string duplicateKeyFinding(const yaml::DuplicateKey& duplicate) {
    return duplicateKeyProblem(duplicate) + "，只有最后一个值有效";
}

std::string loadStopFinding(const RecordKind& kind, const LoadStop& stop) {
    return joined({"编辑器读取时会停下：", stopReason(kind, stop)});
}

std::string danglingReference(std::string_view key, std::string_view name, ListId list) {
    return joined(
        {"键 “", key, "” 的值 “", name, "” 没有对应的", contentFolder(list).noun, "文件"});
}

std::string danglingItem(std::string_view key, std::size_t item, std::string_view name,
                         ListId list) {
    return joined({"键 “", key, "” 的第 ", std::to_string(item + 1), " 项 “", name, "” 没有对应的",
                   contentFolder(list).noun, "文件"});
}

std::string resetOnSave(std::string_view key, const yaml::Value& was, const yaml::Value& becomes) {
    return joined(
        {"保存时键 “", key, "” 的值 ", valueInWords(was), " 将改为 ", valueInWords(becomes)});
}

std::string renamedOnSave(std::string_view key, std::string_view to) {
    return joined({"保存时键 “", key, "” 将改写为 “", to, "”"});
}

std::string droppedOnSave(std::string_view key) {
    return joined({"保存时将删除键 “", key, "”"});
}

std::string notAMapping() {
    return std::string(kNotAMapping);
}

std::string windowsRefusesName() {
    return "文件名在 Windows 上不能使用";
}

std::string caseCollision(std::string_view other) {
    return joined({"与 “", other, ".yml” 只有大小写不同，在 Windows 上是同一个文件"});
}

std::string folderUnreadable(std::string_view reason) {
    return joined({"文件夹无法读取（", reason, "）"});
}

std::string namesNotUtf8(std::size_t count) {
    return "有 " + std::to_string(count) + " 个文件名不是有效的 UTF-8 文字，未检查";
}

std::string leftoverTemporary(std::string_view file) {
    return "有写入中断时留下的临时文件 " + inQuotes(file);
}

std::string linkOutsideNotRead(const LinkOutside& link) {
    return linkOutsideReason(link) + "，未读取";
}

std::string folderLinkOutsideNotRead(const LinkOutside& link) {
    return linkOutsideReason(link) + "，未读取其中的文件";
}

std::string noContentFolder() {
    return "这里没有内容文件夹（如 Modules/Equip/Equips）";
}

std::string checkSummary(std::size_t files, std::size_t findings, std::size_t places) {
    std::string text = "已检查 " + std::to_string(files) + " 个文件，";
    if (findings == 0)
        return text + "没有发现问题";
    return text + "发现 " + std::to_string(findings) + " 个问题（" + std::to_string(places) +
           " 处）";
}

std::string unknownRule(std::string_view name) {
    std::string known;
    for (const CheckRuleRow& row : checkRules())
        known += (known.empty() ? "" : ", ") + std::string(row.name);
    return "没有名为 " + inQuotes(name) + " 的规则（可用：" + known + "）";
}

std::string noFileMatches(std::string_view pattern) {
    return "没有与 " + inQuotes(pattern) + " 匹配的文件";
}

std::string formatSkipped(std::string_view reason) {
    return joined({"未写入：", reason});
}

std::string formatWriteFailed(const platform::FileError& error) {
    return "未成功写入（" + writeFailureReason(error) + "）";
}

std::string checkProgress(std::size_t done, std::size_t total) {
    return "已检查 " + std::to_string(done) + " / " + std::to_string(total) + " 个文件";
}

} // namespace kestrune::messages

// --- Renaming a file with its references ---------------------------------------

namespace kestrune::messages {

namespace {

std::string inPlaceReason(const yaml::InPlaceProblem& problem) {
    using Kind = yaml::InPlaceProblem::Kind;
    const std::string key = inQuotes(problem.path);
    std::string reason;
    switch (problem.kind) {
    case Kind::NotFound:
        reason = "无法准确找到键 " + key + " 的值";
        break;
    case Kind::ThroughAlias:
        reason = "键 " + key + " 的值是别名（*…），只改这一处会改到别处";
        break;
    case Kind::Aliased:
        reason = "键 " + key + " 的值被别处的别名（*…）引用，改动会一起改到那里";
        break;
    case Kind::Merged:
        reason = "键 " + key + " 来自合并键（<<）";
        break;
    case Kind::KeyNotPlain:
        reason = "键 " + key + " 所在的映射有别名或复杂的键，无法定位";
        break;
    case Kind::DuplicateKey:
        reason = "键 " + key + " 出现了不止一次";
        break;
    case Kind::FlowLayout:
    case Kind::SharedLine:
    case Kind::EmptiesMapping:
    case Kind::Overlapping:
        reason = "键 " + key + " 的写法无法只改动它自己";
        break;
    case Kind::Unwritable:
        reason = "键 " + key + " 的新值无法写入";
        break;
    case Kind::ReadsDifferently:
        reason = "只改动这些值后，文件读出的内容会与预期不同";
        break;
    }
    if (problem.line != 0)
        reason += "（第 " + std::to_string(problem.line) + " 行）";
    return reason;
}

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
            text += "\n" + displayPath(blocker.file) + "：" + blockerReason(blocker);
        return text;
    }
    }
    return {};
}

std::string unknownRenameKind(std::string_view kind) {
    std::string kinds;
    for (const std::string_view name : renamableListNames())
        kinds += (kinds.empty() ? "" : "、") + std::string(name);
    return "没有 " + inQuotes(kind) + " 这种文件（可用：" + kinds + "）";
}

std::string renameMove(const RenamePlan& plan) {
    return "重命名 " + displayPath(plan.fromFile) + " → " + displayPath(plan.toFile);
}

std::string renameEdit(const RenameEdit& edit, std::string_view from, std::string_view to) {
    std::string keys;
    for (const std::string& key : edit.keys)
        keys += (keys.empty() ? "" : "、") + inQuotes(key);
    return displayPath(edit.file) + "：键 " + keys + " 的值 " + inQuotes(from) + " 改为 " +
           inQuotes(to);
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
        text = "未能写入" +
               (failure.file.empty() ? std::string() : " " + displayPath(failure.file)) +
               (failure.error ? "（" + writeFailureReason(*failure.error) + "）" : std::string());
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

std::string rewriteWholeQuestion(std::string_view fileName, const yaml::InPlaceProblem& problem) {
    return inQuotes(std::string(fileName) + ".yml") + " 的改动无法只写在原处：" +
           inPlaceReason(problem) +
           "\n保存将按模块的格式重写整个文件（键重新排序、引号统一、别名展开）。\n继续?";
}

std::string unfinishedChange(const std::filesystem::path& journal) {
    return "有未完成的改动（" + displayPath(journal) + "）：运行编辑器或 kestrune 完成或撤销它";
}

} // namespace kestrune::messages

// --- Opening, used by, renaming in the editor ----------------------------------

namespace kestrune::messages {

std::string openNamedAction(std::string_view name) {
    return "打开 " + inQuotes(name);
}

std::string noPanelFor(ListId list) {
    return std::string(contentFolder(list).noun) + "文件没有编辑面板";
}

std::string usedByLine(std::size_t files) {
    return "被 " + std::to_string(files) + " 个文件引用";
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
        std::string keys;
        for (const std::string& key : edit.keys)
            keys += (keys.empty() ? "" : "、") + key;
        const std::u8string file = edit.file.filename().u8string();
        text += "\n" + std::string(file.begin(), file.end()) + "（" + keys + "）";
    }
    return text + "\n继续?";
}

} // namespace kestrune::messages
