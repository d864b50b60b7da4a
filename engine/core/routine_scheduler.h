#pragma once
// The routine scheduler keeps every running routine of a world with its owner and its wait, and
// resumes them at the points of the frame their waits name (see routine.h): the routine point
// after the per-frame calls, the end of the frame, right after a physics step. Each entry keeps a
// copy of its innermost wait, so the per-frame scan reads the entries alone, not every coroutine
// frame. Routines started while the scheduler resumes ran up to their first wait already and are
// resumed from the next such point on. Frames of stopped and finished routines are destroyed at
// fixed moments (after a resume pass, before an owner's object is freed), never from inside a
// routine.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Behaviour;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler() { destroy_all(); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. `name` is the table name when it was
    // started by name, so it can be stopped by it. A routine cannot start on an inactive object
    // (logged, nothing runs).
    RoutineHandle start(Behaviour& owner, Routine routine, std::string_view name = {});
    void stop(const Behaviour& owner, RoutineHandle handle);
    void stop_named(const Behaviour& owner, std::string_view name);
    void stop_all_of(const Behaviour& owner);
    // These objects are going (with their behaviours' own routines stopped already): every
    // routine that is a member of one of them ends too. One awaited by a routine of another
    // behaviour is taken out of it, and the awaiting one goes on at the next frame's routine
    // point; one at the root of an entry ends the entry. Their frames go at the next
    // destroy_stopped(), which the world runs before it frees the objects.
    void end_members_of(const std::vector<const Object*>& going);
    std::size_t running_count() const;

    // The routine point: resumes every routine whose wait is over (next frame, seconds, a
    // predicate, an operation), then destroys the frames of those that stopped or finished.
    void resume_due();
    // Resumes the routines that wait for `point` (WaitKind::EndOfFrame or WaitKind::FixedStep).
    void resume_waiting_for(WaitKind point);
    // Destroys the frames of stopped and finished routines; a routine stopped while it runs keeps
    // its frame until it has suspended.
    void destroy_stopped();
    void destroy_all();

private:
    struct Entry {
        std::uint64_t id = 0;
        Behaviour* owner = nullptr;
        std::shared_ptr<bool> owner_alive;
        Routine::Handle handle;
        std::string name;  // set when started by name
        bool running = false;
        bool stopped = false;
        // The wait of the innermost unfinished routine, copied after each resume.
        WaitKind wait_kind = WaitKind::None;
        std::uint64_t since_frame = 0;
        double until = 0;
        Routine::Handle leaf;
    };

    bool ready(const Entry& entry) const;
    // Resumes each routine of the list as it stands now (not those started meanwhile) that is
    // not stopped and that `due` picks, then destroys the stopped ones.
    template <typename Due>
    void resume_each(Due due);
    void resume(std::size_t index);
    void after_resume(Entry& entry);
    void mark_stopped(Entry& entry);

    const Time& m_time;
    std::vector<Entry> m_entries;
    std::uint64_t m_next_id = 1;
    bool m_some_stopped = false;  // some entry is stopped and waits for its frame to go
    // Frames taken out of a running routine by end_members_of, to go with the stopped ones.
    std::vector<Routine::Handle> m_ended_frames;
    // Some entry may wait for the end of the frame, or for a physics step: without one, those
    // points cost nothing.
    bool m_some_wait_end_of_frame = false;
    bool m_some_wait_fixed_step = false;
};

}  // namespace engine
