#pragma once
// The ad layer's state at a glance, as an ad-mediation debugger shows it to a developer: one row
// per part (the dispatcher and its flags, the static events' subscribers, the placement state,
// each network controller with its SDK stand-in, the analytics switch, consent), each a list of
// named values. `dump ads` prints the table; `expect ads ROW.FIELD == VALUE` reads one value.
// Values are "true"/"false", numbers or texts; a part that is not there says present=false.

#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace runner {

struct AdField {
    std::string name;
    std::string value;
};

struct AdRow {
    std::string name;  // "dispatcher", "audience.interstitial", ...
    std::vector<AdField> fields;
};

std::vector<AdRow> ad_layer_state(engine::World& world);
// The table, one line per row.
std::string dump_ads(engine::World& world);
// The value of "ROW.FIELD" ("audience.interstitial.loaded"); nothing when there is no such field.
std::optional<std::string> ad_layer_value(engine::World& world, const std::string& key);
// Every "ROW.FIELD" there is now, for the message of an unknown one.
std::vector<std::string> ad_layer_keys(engine::World& world);
// Every "ROW.FIELD" the table can have, whatever is present, in the table's order: what a script
// may name, checked when it is read.
const std::vector<std::string>& ad_layer_fields();

}  // namespace runner
