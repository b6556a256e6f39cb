#pragma once

// The main window's hourglass for as long as a long operation runs, with
// the person's input held back meanwhile (see HeldInput). Guards nest; each
// one's end puts back the pointer it found, but only while the pointer is
// still the hourglass: a pointer that something else set in the meantime is
// left as it is.
class CMouseSleeper {
public:
    CMouseSleeper();
    ~CMouseSleeper();
    CMouseSleeper(const CMouseSleeper &) = delete;
    CMouseSleeper &operator=(const CMouseSleeper &) = delete;

private:
    // Whether this guard put the hourglass up.
    bool shown_;
};
