#pragma once

#include "ImmoView.h"
#include "core/RunScreen.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmotra {

// Everything an immobilizer window shows, kept in memory rather than drawn: the console's view of a run,
// and the tests'. Calls may come from any thread.
class ImmoScreen : public RunScreen<ImmoView, 3> {
public:
    // Panel 1 says that the link is being made, as the window's start step does.
    void Started(const std::string& portStatus) override;
    void SetParam(int row, const std::string& text) override;
    void ShowList(ImmoList list, std::span<const ListRow> rows) override;
    void SetInputState(const std::string& text) override;

    // A row of the parameter grid: "---" until a record fills it.
    std::string Param(int row) const;
    std::map<int, std::string> Params() const;
    std::vector<ListRow> List(ImmoList list) const;
    // How often a list was rebuilt.
    int Shows(ImmoList list) const;
    std::string Input() const;
    int Starts() const;

    // Called in the caller's thread, outside the lock, after the start step and after each list.
    std::function<void()> OnStarted;
    std::function<void(ImmoList)> OnList;

private:
    std::map<int, std::string> params_;
    std::map<ImmoList, std::vector<ListRow>> lists_;
    std::map<ImmoList, int> shows_;
    std::string input_ = "---";
    int starts_ = 0;
};

} // namespace velmotra
