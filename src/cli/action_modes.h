#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Autostart entries and action commands for terminals and scripts, without windows of their
// own and without the single-instance rule:
//   velocitrone --autostart             the entries after one probe update: ID (the entry's
//                                       signed decimal id), ENABLED (1 or 0), ROOT (HKCU or
//                                       HKLM), KEY, VALUE, COMMAND, separated by tabs
//   velocitrone --action CMD ID [ARG]   one probe update, then the action; nothing printed on
//                                       success, the error and status 1 when it raises one

int runAutostartList(std::FILE* out);
// args: the words after "--action". Exit status 2 (and a one-line error) when they do not read.
int runAction(const std::vector<std::string>& args, std::FILE* err);

int autostartMain(int argc, char** argv);
int actionMain(int argc, char** argv);
