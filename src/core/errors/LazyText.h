#pragma once

#include <QString>
#include <type_traits>

// A text made only when it is asked for: the statement a step names for its
// error is built only should the error come. It refers to a text or to what
// makes one, and so lives no longer than the call it is handed to; a text
// referred to is read as it stands when asked for.
class LazyText {
public:
    LazyText(const QString &text) : text_(&text) {}
    template <typename Make, typename = std::enable_if_t<std::is_invocable_r_v<QString, const Make &> &&
                                                         !std::is_convertible_v<const Make &, QString>>>
    LazyText(const Make &make)
        : maker_(&make), make_([](const void *maker) { return (*static_cast<const Make *>(maker))(); })
    {
    }

    LazyText(const LazyText &) = delete;
    LazyText &operator=(const LazyText &) = delete;

    QString operator()() const { return text_ ? *text_ : make_(maker_); }

private:
    const QString *text_ = nullptr;
    const void *maker_ = nullptr;
    QString (*make_)(const void *) = nullptr;
};
