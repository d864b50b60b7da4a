// The way from a launch process to the runner: what the launch sent reaches the runner whole and
// in order however the launch ends (killed included), whatever the size of the frames against the
// ring's, and while the launch is still running.

#include "runner/session/message_channel.h"

#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using runner::ChildMessage;
using runner::MessageChannel;
using runner::NoteMessage;

struct Received {
    std::vector<std::string> notes;
    runner::ReadEnd end;
    int status = 0;
};

// Runs `child` in a process of its own that sends through a channel of `capacity` bytes, and reads
// what it sends to the end; `on_note` sees each note as it arrives.
template <typename Child>
Received run_child(
    std::size_t capacity, Child child,
    const std::function<void(const std::string&)>& on_note = [](const std::string&) {}) {
    Received got;
    const std::unique_ptr<MessageChannel> channel = MessageChannel::open(capacity);
    EXPECT_TRUE(channel);
    if (!channel) return got;
    const pid_t pid = ::fork();
    if (pid == 0) {
        channel->become_sender();
        child(channel->fd());
        ::_exit(0);
    }
    channel->become_reader();
    got.end = channel->read_all([&](ChildMessage&& m) {
        if (auto* note = std::get_if<NoteMessage>(&m)) {
            on_note(note->text);
            got.notes.push_back(std::move(note->text));
        }
    });
    ::waitpid(pid, &got.status, 0);
    return got;
}

std::string numbered(int i, std::size_t size) {
    std::string text = std::to_string(i) + ":";
    text.resize(std::max(size, text.size()), char('a' + i % 26));
    return text;
}

// Notes of every size against the ring, small ones and ones larger than it, then a kill: each
// comes whole and in order, the ring wrapping round and the child waiting for room many times.
TEST(MessageChannel, EverythingSentBeforeAKillArrivesWholeAndInOrder) {
    struct Case {
        std::size_t capacity;
        int notes;
        std::size_t largest;
    };
    for (const Case c :
         {Case{4096, 3000, 10000}, Case{65536, 20000, 300}, Case{MessageChannel::kDefaultCapacity, 20000, 70000}}) {
        SCOPED_TRACE("a ring of " + std::to_string(c.capacity) + " bytes");
        const Received got = run_child(c.capacity, [&c](int fd) {
            for (int i = 0; i < c.notes; ++i)
                runner::send_message(fd, NoteMessage{numbered(i, std::size_t(i * 7919) % c.largest)});
            std::raise(SIGKILL);
        });
        EXPECT_TRUE(WIFSIGNALED(got.status) && WTERMSIG(got.status) == SIGKILL);
        EXPECT_EQ(got.end.error, "");
        EXPECT_FALSE(got.end.cut_short);
        ASSERT_EQ(got.notes.size(), std::size_t(c.notes));
        for (int i = 0; i < c.notes; ++i)
            ASSERT_EQ(got.notes[std::size_t(i)], numbered(i, std::size_t(i * 7919) % c.largest)) << "note " << i;
    }
}

// A kill inside a frame larger than the ring (it goes in pieces) leaves it cut short, as on a
// pipe; what came before it is there.
TEST(MessageChannel, AKillInsideAFrameLargerThanTheRingLeavesItCutShort) {
    const Received got = run_child(4096, [](int fd) {
        runner::send_message(fd, NoteMessage{"before"});
        const std::string frame = runner::encode_message(NoteMessage{std::string(10000, 'x')});
        MessageChannel::sending_to(fd)->put(std::string_view(frame).substr(0, 6000));
        std::raise(SIGKILL);
    });
    EXPECT_EQ(got.end.error, "");
    EXPECT_TRUE(got.end.cut_short);
    EXPECT_EQ(got.notes, std::vector<std::string>{"before"});
}

// The runner looks into the ring while the launch runs, not only at its end: the child goes on
// only once the runner has answered its first note (on a pipe of their own).
TEST(MessageChannel, TheRunnerReadsWhileTheLaunchRuns) {
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const Received got = run_child(
        MessageChannel::kDefaultCapacity,
        [&answer](int fd) {
            runner::send_message(fd, NoteMessage{"are you there?"});
            pollfd wait{answer[0], POLLIN, 0};
            const bool answered = ::poll(&wait, 1, 30000) == 1;
            runner::send_message(fd, NoteMessage{answered ? "answered" : "no answer in 30 s"});
        },
        [&answer](const std::string& note) {
            if (note == "are you there?") {
                EXPECT_EQ(::write(answer[1], "y", 1), 1);
            }
        });
    ::close(answer[0]);
    ::close(answer[1]);
    EXPECT_EQ(got.notes, (std::vector<std::string>{"are you there?", "answered"}));
    EXPECT_TRUE(WIFEXITED(got.status) && WEXITSTATUS(got.status) == 0);
}

}  // namespace
