#pragma once

class QObject;
class QString;

// A Qt warning or critical message nobody expected fails the test function
// during which it came. Messages a test expects on purpose are announced
// with QTest::ignoreMessage as usual (a warning only: a critical message
// always fails unless it is on the allow-list). The allow-list names the
// messages of the offscreen platform and of the fixture that say nothing
// about our code.
namespace QtMessageGuard {

// QTest::qExec with the guard in front of the test library's own message
// handler. Fatal messages are left to the test library, which fails and
// stops the run by itself.
int Exec(QObject *testObject, int argc, char **argv);

// Whether a message of this text is on the allow-list.
bool IsAllowed(const QString &message);

}
