/*
 * Runs a child program with one end of a socket pair as its input, output and error. Both waits
 * pull output in through read_more, which appends to output_ until the stream or the time ends.
 * The deadline is set once, at construction, so successive waits share it.
 */
#include "tests/support/process.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

Command operator+(Command left, const Command& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Process::Process(const Command& command, std::chrono::seconds time_limit)
    : deadline_(std::chrono::steady_clock::now() + time_limit) {
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    int ends[2];
    // Close-on-exec drops the child's spare descriptors; the copies that dup2 makes stay open.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error("cannot connect to " + command[0]);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot start " + command[0]);
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            dup2(ends[1], stream);
        execvp(arguments[0], arguments.data());
        perror(arguments[0]);
        _exit(127);
    }
    // While this copy stayed open, read would never report the end of the child's output.
    close(ends[1]);
    socket_ = ends[0];
}

Process::~Process() {
    if (pid_ != 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(socket_);
}

bool Process::read_more() {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline_ - steady_clock::now()).count();
    pollfd waiting = {socket_, POLLIN, 0};
    // The sign is tested first because poll takes a negative timeout as no limit.
    if (left <= 0 || poll(&waiting, 1, static_cast<int>(left)) <= 0) {
        kill(pid_, SIGKILL);
        return false;
    }
    char buffer[4096];
    const ssize_t size = read(socket_, buffer, sizeof(buffer));
    if (size > 0)
        output_.append(buffer, size);
    return size > 0;
}

bool Process::wait_for(const std::string& text) {
    // Each pass searches again from searched_, so a text split between two reads is still found.
    while (output_.find(text, searched_) == std::string::npos) {
        if (!read_more())
            return false;
    }
    searched_ = output_.find(text, searched_) + text.size();
    return true;
}

int Process::wait_for_exit() {
    while (read_more()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    // Once reaped, the number may belong to another process, which the destructor must not kill.
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Process::send(const std::string& text) const {
    // With MSG_NOSIGNAL a closed peer gives an error here, where SIGPIPE would end this process.
    if (::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) < 0)
        throw std::runtime_error("the child has gone:\n" + output_);
}

std::string output_of(const Command& command) {
    Process process(command);
    if (process.wait_for_exit() != 0)
        throw std::runtime_error(command[0] + " failed:\n" + process.output());
    return process.output();
}
