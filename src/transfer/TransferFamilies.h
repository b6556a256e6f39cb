#pragma once

struct TransferFamily;

// The families of catalog objects that travel by drag and drop, each with
// its table of points; the protocol that runs them is written once.
namespace TransferFamilies {

const TransferFamily &Files();
const TransferFamily &Fields();
const TransferFamily &Databases();
const TransferFamily &Tables();
const TransferFamily &Columns();
const TransferFamily &Users();
const TransferFamily &DatabasePrivileges();
const TransferFamily &TablePrivileges();

}
