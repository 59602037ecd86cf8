#ifndef TAVOLUX_PROGRAMRUN_H
#define TAVOLUX_PROGRAMRUN_H

// Runs one of the programs of the build as a user does: a process of its
// own, arguments as bytes, standard input empty, standard output and error
// caught in files.

#include <string>
#include <vector>

#include <sys/types.h>

struct ProgramRun
{
    // Ended by exit(status), or by signal.
    bool exited = false;
    int status = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

class StartedProgram
{
public:
    // argv[0] is the program's path; folder, unless empty, its working
    // folder. IsRunning tells whether it started.
    StartedProgram(const std::vector<std::string>& argv, const std::string& folder);
    // Kills a program still running.
    ~StartedProgram();

    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool IsRunning() const { return m_pid > 0 && !m_done; }
    pid_t Pid() const { return m_pid; }
    void Signal(int number);
    // Waits for the end, a minute at most (then kills it: the run reports
    // the kill).
    ProgramRun Wait();

private:
    pid_t m_pid = -1;
    bool m_done = false;
    std::string m_outPath;
    std::string m_errPath;
};

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& folder = std::string());

#endif
