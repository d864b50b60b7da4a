/*
 * Drives the coroutines of behaviours: start runs a new one at once to its first wait, and each
 * resume ends in after_resume, which copies the innermost wait into the entry. Later passes pick
 * entries by that copy. Stopping only flags an entry; destroy_stopped erases it and destroys its
 * frame after the pass, so indices hold while a pass walks the list. The m_some_ flags let a call
 * with nothing to do return early, so they must be raised wherever such work arises.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/callback_guard.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Absorbs rounding in time sums: ten steps of 0.1 add up to 0.9999999999999999, which still has to
// end a wait until 1.0.
constexpr double kTimeEpsilon = 1e-9;
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine, std::string_view name) {
    if (!routine.valid()) return {};
    if (!owner.game_object().active_in_hierarchy()) {
        log_error("Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive!");
        return {};
    }
    Entry entry;
    entry.id = m_next_id++;
    entry.owner = &owner;
    entry.owner_alive = owner.life_token();
    // From here the scheduler owns the frame; the early returns above leave it with the Routine.
    entry.handle = routine.release();
    entry.name = std::string(name);
    // Taken before the move and the resume, since the routine may grow the list or stop itself
    // during its first run.
    const RoutineHandle id{entry.id};
    m_entries.push_back(std::move(entry));
    resume(m_entries.size() - 1);
    return id;
}

void RoutineScheduler::resume(std::size_t index) {
    m_entries[index].running = true;
    Routine::Handle leaf = m_entries[index].leaf ? m_entries[index].leaf : m_entries[index].handle;
    leaf.resume();
    // The routine may have started others, which moves the entries: reach it by index again.
    Entry& entry = m_entries[index];
    entry.running = false;
    after_resume(entry);
}

// Leaves the frame alone, so a routine may stop itself or its neighbours while it runs.
void RoutineScheduler::mark_stopped(Entry& entry) {
    entry.stopped = true;
    m_some_stopped = true;
}

void RoutineScheduler::after_resume(Entry& entry) {
    const auto& root = entry.handle.promise();
    if (root.finished) {
        if (root.error && *entry.owner_alive)
            report_callback_error(*entry.owner, entry.name.empty() ? std::string("routine") : entry.name, root.error);
        mark_stopped(entry);
        return;
    }
    // Walks down to the deepest unfinished child: if A awaits B and B waits two seconds, the entry
    // takes B's wait and the next resume goes straight to B.
    Routine::Handle leaf = entry.handle;
    while (leaf.promise().child && !leaf.promise().child.promise().finished) leaf = leaf.promise().child;
    const WaitState& w = leaf.promise().wait;
    entry.leaf = leaf;
    entry.wait_kind = w.kind;
    if (w.kind == WaitKind::EndOfFrame) m_some_wait_end_of_frame = true;
    if (w.kind == WaitKind::FixedStep) m_some_wait_fixed_step = true;
    entry.since_frame = w.since_frame;
    entry.until = w.until;
}

// The owner has to match as well, so a behaviour cannot stop another one's routine by its handle.
void RoutineScheduler::stop(const Behaviour& owner, RoutineHandle handle) {
    for (auto& e : m_entries)
        if (e.id == handle.id && e.owner == &owner) mark_stopped(e);
}

void RoutineScheduler::stop_named(const Behaviour& owner, std::string_view name) {
    for (auto& e : m_entries)
        if (e.owner == &owner && e.name == name) mark_stopped(e);
}

void RoutineScheduler::stop_all_of(const Behaviour& owner) {
    for (auto& e : m_entries)
        if (e.owner == &owner) mark_stopped(e);
}

void RoutineScheduler::end_members_of(const std::vector<const Object*>& going) {
    if (going.empty()) return;
    const auto is_going = [&going](const Object* owner) {
        return owner && std::find(going.begin(), going.end(), owner) != going.end();
    };
    for (Entry& e : m_entries) {
        if (e.stopped) continue;
        Routine::Handle parent;
        // Goes from the outermost frame inwards and stops at the first one whose owner is going.
        for (Routine::Handle h = e.handle; h; parent = h, h = h.promise().child) {
            if (!is_going(h.promise().owner)) continue;
            // A chain that is running now cannot be cut; it ends as a whole once it has suspended.
            if (!parent || e.running) {
                mark_stopped(e);
                break;
            }
            // With A awaiting B and B going, A loses its child, B is queued for destruction and A
            // gets a fresh wait. Both changes must precede after_resume, which would otherwise
            // pick B as the leaf again.
            parent.promise().child = {};
            m_ended_frames.push_back(h);
            // The entry itself lives on, but without this flag destroy_stopped would return early
            // and leave the cut frame queued.
            m_some_stopped = true;
            parent.promise().wait = WaitState{WaitKind::NextFrame, m_time.frame_count(), 0, {}};
            after_resume(e);
            break;
        }
    }
}

std::size_t RoutineScheduler::running_count() const {
    return std::size_t(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineScheduler::ready(const Entry& entry) const {
    // A wait is never over in the frame it names: with since_frame 10, frame 11 is the first that
    // can resume it, whatever the kind.
    if (m_time.frame_count() <= entry.since_frame) return false;
    switch (entry.wait_kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return m_time.time() + kTimeEpsilon >= entry.until;
        case WaitKind::RealSeconds: return m_time.realtime_since_startup() + kTimeEpsilon >= entry.until;
        case WaitKind::Predicate: {
            const auto& predicate = entry.leaf.promise().wait.predicate;
            return !predicate || predicate();
        }
        // Frame end and physics step are picked by kind in resume_waiting_for, not here.
        case WaitKind::Child:
        case WaitKind::EndOfFrame:
        case WaitKind::FixedStep: return false;
    }
    return false;
}

template <typename Due>
void RoutineScheduler::resume_each(Due due) {
    // Routines started during the pass land behind this count and are left for a later one.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].stopped || !due(m_entries[i])) continue;
        if (!*m_entries[i].owner_alive) {  // a safety net: a going behaviour stops its routines
            mark_stopped(m_entries[i]);
            continue;
        }
        resume(i);
    }
    destroy_stopped();
}

void RoutineScheduler::resume_due() {
    resume_each([this](const Entry& e) { return ready(e); });
}

void RoutineScheduler::resume_waiting_for(WaitKind point) {
    bool& some_waiting = point == WaitKind::EndOfFrame ? m_some_wait_end_of_frame : m_some_wait_fixed_step;
    if (!some_waiting) return;
    // Set again by every routine that waits for this point after its resume below.
    some_waiting = false;
    resume_each([point](const Entry& e) { return e.wait_kind == point; });
}

void RoutineScheduler::destroy_stopped() {
    // The entries leave the list before the frames go: a frame's locals may call back into the
    // scheduler (start or stop a routine) from their destructors.
    if (!m_some_stopped) return;
    std::vector<Routine::Handle> frames;
    bool kept_running = false;
    std::erase_if(m_entries, [&](const Entry& e) {
        if (!e.stopped) return false;
        if (e.running) {  // stopped from inside itself: its frame goes once it has suspended
            kept_running = true;
            return false;
        }
        frames.push_back(e.handle);
        return true;
    });
    // Set before any frame is destroyed, so a stop made by a local's destructor keeps its flag for
    // the next call.
    m_some_stopped = kept_running;
    frames.insert(frames.end(), m_ended_frames.begin(), m_ended_frames.end());
    m_ended_frames.clear();
    for (Routine::Handle h : frames) h.destroy();
}

void RoutineScheduler::destroy_all() {
    // Both lists are emptied first, so destructors that call stop find no entry whose frame is
    // already being destroyed.
    std::vector<Entry> entries;
    entries.swap(m_entries);
    std::vector<Routine::Handle> ended;
    ended.swap(m_ended_frames);
    m_some_stopped = false;
    for (auto& e : entries)
        if (e.handle) e.handle.destroy();
    for (Routine::Handle h : ended) h.destroy();
}

}  // namespace engine
