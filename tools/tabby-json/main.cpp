// tabby-json: checks and prints JSON files the way the game reads them.
//   tabby-json print FILE      the compact text of the file's tree
//   tabby-json format FILE     the pretty-printed text
//   tabby-json check FILE...   "FILE: ok" for each good file; the error of each bad one
// A failure prints the error on stderr and exits with status 1.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "json/JToken.h"

namespace {

constexpr const char* USAGE = "usage: tabby-json print FILE | format FILE | check FILE...\n";

// Throws std::runtime_error when the file cannot be read.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("Could not open " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        throw std::runtime_error("Could not read " + path);
    }
    return text.str();
}

int Print(const std::string& path, bool pretty) {
    try {
        tabby::JTokenPtr root = tabby::JToken::Parse(ReadFile(path));
        if (root != nullptr) {
            std::cout << (pretty ? root->ToFormatString() : root->ToString()) << '\n';
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}

int Check(int count, char** paths) {
    int status = 0;
    for (int i = 0; i < count; ++i) {
        try {
            tabby::JToken::Parse(ReadFile(paths[i]));
            std::cout << paths[i] << ": ok\n";
        } catch (const std::exception& error) {
            std::cerr << paths[i] << ": " << error.what() << '\n';
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << USAGE;
        return 2;
    }
    std::string_view command = argv[1];
    if ((command == "print" || command == "format") && argc == 3) {
        return Print(argv[2], command == "format");
    }
    if (command == "check") {
        return Check(argc - 2, argv + 2);
    }
    std::cerr << USAGE;
    return 2;
}
