#pragma once
// The store's tables (docs/pdm-store.md) and the check made when a store opens.

#include "Database.h"

#include "kavri/pdm/Store.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Kavri::Tarsk::Model::Detail {

inline constexpr int kSchemaVersion = 2;
inline constexpr const char* kStoreFormat = "kavri-pdm-store";
// The system parameter that filters compare with a class GUID text.
inline constexpr const wchar_t* kClassParameterGuid = L"6c617373-0000-4000-8000-000000000001";

// Creates the tables of an empty store and writes its server name and address.
void CreateSchema(Database& db, const std::string& serverName, const std::string& serverAddress);
// Raises PdmException when the database is no store or has a newer schema;
// answers the store's schema version.
int CheckSchema(Database& db, const std::string& what);
// Moves a store of an earlier schema version to this program's, in one
// transaction; raises PdmException, the store unchanged, when it cannot.
void MoveSchemaOn(Database& db, int version, const std::string& what);
// Stores up to this size get SQLite's full integrity check on opening, larger
// ones its quick check (which leaves out whether the indexes match their tables).
inline constexpr std::uintmax_t kFullCheckBytes = 64ull << 20;
// Refuses a store whose file is damaged: pages whose structure is broken,
// or a length that is not its pages'. Run on opening, before anything is written.
void CheckIntact(Database& db, const std::filesystem::path& file, const std::string& what);

using Model::IsServerAddress;
using Model::IsServerName;

}  // namespace Kavri::Tarsk::Model::Detail
