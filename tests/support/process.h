// Running other programs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

using Command = std::vector<std::string>;

Command operator+(Command left, const Command& right);

// A child whose standard output and error are collected together. It is killed with this object,
// and with this process.
class Process {
public:
    explicit Process(const Command& command,
                     std::chrono::seconds time_limit = std::chrono::seconds(120));
    Process(const Process&) = delete;
    ~Process();

    // Whether the text appears, after that of the last call, before the output or the time ends.
    [[nodiscard]] bool wait_for(const std::string& text);

    // The exit status, or -1 for a child that a signal or the time limit ended.
    int wait_for_exit();

    void send(const std::string& text) const;
    const std::string& output() const { return output_; }

private:
    bool read_more();

    pid_t pid_ = 0;
    int socket_ = -1;
    std::chrono::steady_clock::time_point deadline_;
    std::string output_;
    size_t searched_ = 0;
};

// The output of a command that must succeed.
std::string output_of(const Command& command);
