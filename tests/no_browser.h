// A desktop with no browser to start, for the tests of links that cannot be opened.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

// A desktop with no browser to start: PATH holds no program and no browser is named.
class No_browser {
public:
    No_browser()
    {
        for (const char *name : {"PATH", "BROWSER", "DEFAULT_BROWSER"}) {
            const char *value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        setenv("PATH", empty_.path().c_str(), 1);
        unsetenv("BROWSER");
        unsetenv("DEFAULT_BROWSER");
    }
    ~No_browser()
    {
        for (const auto &[name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    Temp_dir empty_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
