#pragma once
// The report folder of a test database. A database file keeps its report
// files beside it (the creation copies the shipped ones there); a server
// database finds them in the folder the workstation's settings name. On the
// test server that folder is the test's own temporary folder, filled the way
// an administrator fills the shared folder, so both engines look for report
// files in BancoTemporario::pasta().

namespace db {

class BancoTemporario;

// On the server: names banco.pasta() as the report folder (through
// KORVALD_PASTA_RELATORIOS) and copies the shipped report files there,
// keeping files already present. Nothing to do for a file. False when a
// file could not be copied.
bool relatoriosNaPastaDoTeste(const BancoTemporario& banco);

} // namespace db
