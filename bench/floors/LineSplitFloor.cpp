#include "LineSplitFloor.h"

#include <QFile>

namespace LineSplitFloor {

int SplitLines(const QString &path, int &lastLineNo)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(file.readAll());
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    bool quoted = false;
    bool lineOpen = false;
    int fileLine = 1;
    int count = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (!lineOpen) {
            lineOpen = true;
            lastLineNo = fileLine;
        }
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
                ++i;
            ++fileLine;
            if (!quoted) {
                ++count;
                lineOpen = false;
            }
        }
    }
    return lineOpen ? count + 1 : count;
}

}
