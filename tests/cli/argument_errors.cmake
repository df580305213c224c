# kestrune on command lines that do not parse: each says in Chinese what is
# wrong, naming the option, argument or value concerned, then where the usage
# is, and exits with 2; no word of the parser's English is left.
#   cmake -DKESTRUNE=path/to/kestrune -P argument_errors.cmake
cmake_minimum_required(VERSION 3.25)
# Each case: the arguments, "|", the first line as a regular expression.
set(commands "format、check、rename(、[a-z]+)*") # and those added after them
set(cases
    "|需要一个子命令（${commands}）"
    "frobnicate|没有名为 “frobnicate” 的子命令（可用：${commands}）"
    "--bogus|未知的选项 “--bogus”；需要一个子命令（${commands}）"
    "check --bogus|未知的选项 “--bogus”"
    "check a b|多余的参数 “b”"
    "check a b -y --bogus|未知的选项 “-y”、“--bogus”；多余的参数 “b”"
    "check --format xml|“--format” 不能是 “xml”（可以是 text、github、json）"
    "check --format|选项 “--format” 后面缺少格式"
    "check --threads abc|“--threads” 的值 “abc” 不是数目"
    "check --threads -3|“--threads” 的值 “-3” 不是数目"
    "check --threads=|选项 “--threads” 后面缺少数目"
    "check --quiet=maybe|“--quiet” 的值 “maybe” 无法识别"
    "check --disable|选项 “--disable” 后面缺少规则"
    "format|缺少参数 “FILE”（要整理的文件）"
    "format --check --write a.yml|“--check” 与 “--write” 不能同时使用"
    "format -x a.yml|未知的选项 “-x”"
    "rename|缺少参数 “KIND”（template、class、basic、random、gem）"
    "rename template|缺少参数 “OLD”（文件的名称，不带 \\.yml）"
    "rename gadget a b|“KIND” 不能是 “gadget”（可以是 template、class、basic、random、gem）"
    "rename template a b c d --what|未知的选项 “--what”；多余的参数 “d”"
)
# The program's own words that a line may name unquoted: its subcommands
# (from its help), the kinds and formats it takes, the files' extension.
execute_process(COMMAND "${KESTRUNE}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "kestrune --help exited with ${status}")
endif()
string(REGEX MATCHALL "\n  [a-z]+ " listed "${help}")
set(subcommands)
foreach(item IN LISTS listed)
    string(STRIP "${item}" item)
    list(APPEND subcommands "${item}")
endforeach()
set(own ${subcommands} kestrune template class basic random gem text github json yml)

string(ASCII 1 open)
string(ASCII 2 close)
set(failures 0)
foreach(case IN LISTS cases)
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} given)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${case}" ${after} -1 expected)
    separate_arguments(arguments UNIX_COMMAND "${given}")
    execute_process(COMMAND "${KESTRUNE}" ${arguments}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
    set(usage "kestrune --help")
    if(arguments)
        list(GET arguments 0 first)
        if(first IN_LIST subcommands)
            set(usage "kestrune ${first} --help")
        endif()
    endif()
    set(problems)
    if(NOT status EQUAL 2)
        list(APPEND problems "exit ${status}, not 2")
    endif()
    if(NOT out STREQUAL "")
        list(APPEND problems "standard output not empty")
    endif()
    if(NOT errors MATCHES "^命令行有误：${expected}\n运行 “${usage}” 查看用法。\n$")
        list(APPEND problems "not the words expected: 命令行有误：${expected}")
    endif()
    # What is quoted was typed or named by the program; what is left holds
    # no ASCII word but the program's own.
    # (The quotes as single bytes first: a bracket expression takes bytes.)
    string(REPLACE "“" "${open}" unquoted "${errors}")
    string(REPLACE "”" "${close}" unquoted "${unquoted}")
    string(REGEX REPLACE "${open}[^${close}]*${close}" "" unquoted "${unquoted}")
    string(REGEX MATCHALL "[A-Za-z]+" words "${unquoted}")
    foreach(word IN LISTS words)
        if(NOT word IN_LIST own)
            list(APPEND problems "the word '${word}'")
        endif()
    endforeach()
    if(problems)
        math(EXPR failures "${failures} + 1")
        string(REPLACE ";" "; " problems "${problems}")
        message("kestrune ${given}: ${problems}\n${errors}")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} command lines were not told as they should be")
endif()
