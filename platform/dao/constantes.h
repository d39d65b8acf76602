#pragma once
// DAO's constants, under the names the business code writes.

namespace dao {

// Recordset kinds.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;
inline constexpr int dbOpenForwardOnly = 8;

// Recordset and Execute options.
inline constexpr int dbDenyWrite = 1;
inline constexpr int dbDenyRead = 2;
inline constexpr int dbReadOnly = 4;
inline constexpr int dbAppendOnly = 8;
inline constexpr int dbInconsistent = 16;
inline constexpr int dbConsistent = 32;
inline constexpr int dbSQLPassThrough = 64;
inline constexpr int dbFailOnError = 128;
inline constexpr int dbForwardOnly = 256;
inline constexpr int dbSeeChanges = 512;

// Lock kinds (the LockEdits argument of OpenRecordset).
inline constexpr int dbPessimistic = 2;
inline constexpr int dbOptimistic = 3;

// Field types.
inline constexpr int dbBoolean = 1;
inline constexpr int dbByte = 2;
inline constexpr int dbInteger = 3;
inline constexpr int dbLong = 4;
inline constexpr int dbCurrency = 5;
inline constexpr int dbSingle = 6;
inline constexpr int dbDouble = 7;
inline constexpr int dbDate = 8;
inline constexpr int dbBinary = 9;
inline constexpr int dbText = 10;
inline constexpr int dbLongBinary = 11;
inline constexpr int dbMemo = 12;
inline constexpr int dbGUID = 15;
inline constexpr int dbBigInt = 16;
inline constexpr int dbDecimal = 20;

// Field attributes.
inline constexpr int dbFixedField = 1;
inline constexpr int dbVariableField = 2;
inline constexpr int dbAutoIncrField = 16;
inline constexpr int dbUpdatableField = 32;
inline constexpr int dbDescending = 1; // on a field of an index

// Table attributes.
inline constexpr int dbSystemObject = static_cast<int>(0x80000002u);
inline constexpr int dbHiddenObject = 1;

// Relation attributes.
inline constexpr int dbRelationUnique = 1;
inline constexpr int dbRelationDontEnforce = 2;
inline constexpr int dbRelationUpdateCascade = 256;
inline constexpr int dbRelationDeleteCascade = 4096;
inline constexpr int dbRelationLeft = 16777216;
inline constexpr int dbRelationRight = 33554432;

// EditMode.
inline constexpr int dbEditNone = 0;
inline constexpr int dbEditInProgress = 1;
inline constexpr int dbEditAdd = 2;

// Idle.
inline constexpr int dbFreeLocks = 1;
inline constexpr int dbRefreshCache = 8;

// CommitTrans.
inline constexpr int dbForceOSFlush = 1;

// SetOption.
inline constexpr int dbPageTimeout = 6;
inline constexpr int dbLockRetry = 57;
inline constexpr int dbLockDelay = 59;

// Seek has no constants: its comparison is the text "=", ">=", ">", "<=" or "<".

// Locale of CreateDatabase.
inline constexpr const char* dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Options of CreateDatabase. Jet's version and encryption options change nothing here; ours:
// a new file whose pages are 64 KB instead of 4 KB, for a database that holds large binaries
// (docs/dao.md, "Page size").
inline constexpr int dbPages64Ko = 0x10000;
// A new file opened alone, as OpenDatabase's exclusive opening: no other connection reaches it
// until it is closed, and it keeps the rollback journal, which writes the pages added to a new
// file once (docs/dao.md, "Journal").
inline constexpr int dbCreationSeule = 0x20000;

} // namespace dao
