#pragma once
// An environment that passes every operation on to another, for tests that change a few.

#include "helpers/env.h"

namespace testing_support {

/// Passes every operation to a target Env (the real system unless another is given); a test
/// derives from it and overrides the few operations it changes, so what it leaves to the real
/// system is said where it is written.
class EnvWrapper : public Env {
public:
    /// Passes every operation to the real system.
    EnvWrapper() : target_(real_) {}
    /// Passes every operation to `target`, which must outlive the wrapper.
    explicit EnvWrapper(Env& target) : target_(target) {}

#define LKIT_ENV_FORWARD(result, name, parameters, arguments) \
    result name parameters override { return target_.name arguments; }
    LKIT_ENV_OPERATIONS(LKIT_ENV_FORWARD)
#undef LKIT_ENV_FORWARD

protected:
    /// The environment the operations go to.
    Env& target() { return target_; }

private:
    PosixEnv real_;
    Env& target_;
};

}  // namespace testing_support
