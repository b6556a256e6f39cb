#pragma once

#include <QString>

// What the program says about itself.
namespace AppInfo {
// The application title: captions of messages, the settings' application name.
QString Title();
int Major();
int Minor();
int Revision();
// The settings of the installation: support e-mail and web address.
QString SupportEmail();
QString WebAddress();
}
