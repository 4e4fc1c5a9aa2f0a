#pragma once

// A script starter that runs nothing and keeps every start it is asked for.

#include <vector>

#include "platform/script_starter.h"

namespace cadenzor::testing {

class ScriptRecorder : public ScriptStarter {
public:
    std::vector<ScriptStart> started;
    bool succeeds = true;

    bool Start(const ScriptStart& start) override {
        started.push_back(start);
        return succeeds;
    }
};

}  // namespace cadenzor::testing
