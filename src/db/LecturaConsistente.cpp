/*
 * Holds one transaction for as long as the object lives, set to the dialect's consistent-read
 * level where it names one.
 */
#include "db/LecturaConsistente.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"

namespace norvane {

LecturaConsistente::LecturaConsistente(const Database &db) : m_db(db) {}

LecturaConsistente::~LecturaConsistente() = default;

void LecturaConsistente::abrir()
{
    if (m_transaccion)
        return;
    // Kept in a local until the level is set: if that statement throws, the transaction goes with
    // t and abierta() stays false.
    auto t = std::make_unique<Transaccion>(m_db, "lectura de un solo estado");
    if (const QString nivel = m_db.dialecto().lecturaConsistente(); !nivel.isEmpty())
        m_db.ejecutar(nivel, {}, "lectura de un solo estado");
    m_transaccion = std::move(t);
}

} // namespace norvane
