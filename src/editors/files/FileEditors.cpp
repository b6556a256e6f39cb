#include "editors/files/FileEditors.h"

#include "editors/files/frmFile.h"

void RegisterFileEditors() { frmFile::Register(); }
