/*
 * Takes sole ownership of the database; equality_ stays at its default until LearnEquality runs.
 */
#include "core/CConnection.h"

CConnection::CConnection(QString name, std::unique_ptr<Database> db) : name_(std::move(name)), db_(std::move(db)) {}
