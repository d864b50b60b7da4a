#pragma once
// The audience network SDK, as a stand-in (see sdk_stand_in.h for the trace and the scripted
// outcomes): an interstitial and a rewarded video, each an ad object made for one placement id,
// registered with a scene object, loaded, shown once and disposed; a banner view placed at a
// position in density-independent points; and the pixel-to-point conversion.
//
// An ad object answers its load with `on_loaded` or `on_failed_to_load(error)` a few frames later
// and can be shown once after it loaded. A shown interstitial logs its impression (`on_impression`)
// and may be clicked; one whose activity is closed from outside reports
// `on_activity_destroyed`. A shown rewarded video logs its impression, then reports `on_completed`
// (watched to the end) and `on_closed`. Callbacks of a disposed object are dropped.
//
//     auto ad = std::make_unique<standins::ads_sdk::audience::InterstitialAd>(placement_id);
//     ad->register_for_impression(game_object());
//     ad->on_loaded = [this] { ... };
//     ad->load_ad();
//
// Limit: an object's callbacks must not outlive what they capture: dispose (or drop) the object
// first, as the owning controller does when it goes.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace standins::ads_sdk::audience {

namespace detail {
struct AdObjectState;
}

// What interstitials and rewarded videos share: the placement, the registration, load and show.
class AdObject {
public:
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;
    virtual ~AdObject();

    const std::string& placement_id() const;
    void register_for_impression(engine::GameObject& object);
    void load_ad();
    // Whether a loaded ad is ready to show.
    bool is_valid() const;
    // Shows a loaded ad (false, showing nothing, when there is none).
    bool show();
    // Ends the object: no callback of it runs from now on.
    void dispose();
    bool disposed() const;
    // Whether callbacks of this object are still on their way (a load's answer, a shown ad's end).
    bool busy() const;
    // The SDK delivers the callback CALLBACK of this object in the next frame, as it would have on
    // its own: "impression" or "clicked", an interstitial's "activity_destroyed", a rewarded
    // video's "completed" or "closed". False, delivering nothing, for another name or a disposed
    // object. For tests and scripts: the game disposes a shown interstitial at once to load the
    // next, so the shown one's own callbacks never come.
    bool deliver(const std::string& callback);

    std::function<void()> on_loaded;
    std::function<void(const std::string& error)> on_failed_to_load;
    std::function<void()> on_impression;
    std::function<void()> on_clicked;

protected:
    AdObject(const char* kind, std::string placement_id);
    // The callbacks of this kind that deliver() knows beyond the impression and the click.
    virtual bool deliver_own(const std::string& callback) = 0;
    // The end of a shown ad by its outcome; each kind reports it its own way.
    virtual void schedule_end(int kind_of_outcome, double seconds) = 0;
    // Schedules one callback of this object, by name, for `frames` from now or after `seconds`.
    void callback_after_frames(int frames, const char* name, std::function<void(AdObject&)> call,
                               std::string argument = {});
    void callback_after_seconds(double seconds, const char* name, std::function<void(AdObject&)> call);

private:
    std::shared_ptr<detail::AdObjectState> m_state;
};

class InterstitialAd final : public AdObject {
public:
    explicit InterstitialAd(std::string placement_id);
    // The ad's activity went away without the ad being closed first.
    std::function<void()> on_activity_destroyed;

private:
    void schedule_end(int kind_of_outcome, double seconds) override;
    bool deliver_own(const std::string& callback) override;
};

class RewardedVideoAd final : public AdObject {
public:
    // No reward data: the game pays through its own callback.
    explicit RewardedVideoAd(std::string placement_id);
    std::function<void()> on_completed;
    std::function<void()> on_closed;

private:
    void schedule_end(int kind_of_outcome, double seconds) override;
    bool deliver_own(const std::string& callback) override;
};

// A banner view; the game disposes it when done.
class AdView {
public:
    AdView(std::string placement_id, int height_points);
    ~AdView();
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    // Shows the banner with its top left corner at (x, y) points.
    void show(double x, double y);
    void dispose();
    bool disposed() const { return m_disposed; }
    bool showing() const { return m_showing; }

private:
    std::string m_placement_id;
    bool m_showing = false;
    bool m_disposed = false;
};

// Density-independent points for a length in pixels at the screen's density: pixels × 160 / dpi.
// The launch's screen has 160 dpi (one point per pixel) unless set.
double convert_pixels_to_dp(double pixels);
void set_screen_dpi(double dpi);
double screen_dpi();

}  // namespace standins::ads_sdk::audience
