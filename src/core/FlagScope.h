#pragma once

// Sets a flag for as long as it lives and puts back what it found, whatever
// leaves the scope: a step marks itself as running, so that what it sets off
// can tell the step from the user.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = before_; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
    bool before_;
};
