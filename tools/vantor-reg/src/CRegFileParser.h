// Reads the platform's .reg text form into a list of registry operations,
// without touching the registry, so that a file is checked whole before
// anything of it is written.
//
// Accepted: a "Windows Registry Editor Version 5.00" file in UTF-8 (with or
// without byte order mark) or UTF-16LE with its byte order mark, whose
// names and strings are turned into the active code page; or a "REGEDIT4"
// file, whose text already is in that code page. Lines:
//   [HKEY_...\path]        creates the key (and its parents), makes it current
//   [-HKEY_...\path]       deletes the key and everything below it
//   "name"="text"          REG_SZ; \\ and \" are the escapes
//   "name"=dword:0000002a  REG_DWORD
//   "name"=hex:01,02       REG_BINARY; hex(N): any type N (hexadecimal)
//   "name"=-               deletes the value; @ names the default value
// Hex data may continue on following lines after a trailing backslash;
// lines starting with ';' are comments.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

enum class ERegOperation { CreateKey, DeleteKey, SetValue, DeleteValue };

struct tagREG_OPERATION {
    ERegOperation operation = ERegOperation::CreateKey;
    int nLine = 0;           // where it was written, for messages
    HKEY hRoot = nullptr;
    std::string strPath;     // below the root, ANSI
    std::string strValue;    // ANSI; "" is the default value
    DWORD dwType = REG_NONE;
    std::string strData;     // the value's bytes
};

class CRegFileParser {
public:
    // FALSE with a message "line N: ..." at the first fault; then
    // *pvecOperations holds nothing.
    static BOOL Parse(std::string_view strFile, std::vector<tagREG_OPERATION>* pvecOperations,
                      std::string* pstrError);
};
