#pragma once
// The files the consent and privacy screens take from the app's streaming-assets folder, and the
// one routine that puts a picture from there on a panel. Every file is named with the build's
// game id glued in front ("GameId" of the settings store, stored at creation by the GameId
// behaviour), so "abc" and "ConsentS1.jpg" give "abcConsentS1.jpg"; an empty id gives the plain
// name. A web request reads the folder's path as it is on Android; everywhere else "file:///" is
// put in front of it.
//
// The picture routine never fails its caller: a file that is missing or is not a picture logs
// "filenotfound" followed directly by the error, and the panel keeps what the scene gave it.
// Limit: the panel must carry its image component on its own object.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/media/sprite.h"

namespace consent {

// Names of the shipped files, without the game id.
namespace streaming_files {
inline constexpr const char* ConsentPicture1 = "ConsentS1.jpg";  // consent box unticked
inline constexpr const char* ConsentPicture2 = "ConsentS2.jpg";  // consent box ticked
inline constexpr const char* PrivacyPanel = "PrivacyPanel.jpg";
inline constexpr const char* WithdrawPanel = "WithDrawpanel.jpg";
inline constexpr const char* PrivacyText = "UserContent.txt";  // the enciphered privacy text
inline constexpr const char* Splash = "UserSplash.jpg";
}  // namespace streaming_files

// The streaming-assets path + "/" + game id + `name`: the file as the platform's file system
// names it.
std::string streaming_asset_path(engine::World& world, std::string_view name);

// `path` as a web request of this platform reads it: unchanged on Android, "file:///" + path
// elsewhere.
std::string web_location(engine::World& world, const std::string& path);

// What the picture routine does once the picture is on the panel, given the sprite it made.
using PictureShown = std::function<void(const std::shared_ptr<engine::Sprite>&)>;

// Loads the picture at `location` onto `panel`'s image component. The steps: a 512 × 512
// placeholder texture (DXT1, no mipmaps) and a web request, awaited; on an error, or bytes that
// are no picture, "filenotfound" + the error is logged and the routine ends. Otherwise the
// texture takes the picture and its size, and if the panel (still) has an image component, that
// component is enabled and shows a sprite of the whole texture (pivot at the centre, 128 pixels
// per unit), and `shown` runs. A panel that is unset, gone or has no image is left untouched.
// Start it on the behaviour that owns the panel; it ends with that behaviour.
engine::Routine load_streaming_picture(std::string location, engine::Ref<engine::GameObject> panel,
                                       PictureShown shown = {});

}  // namespace consent
