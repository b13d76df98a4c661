/*
 * Checks that the name lookups for Cups and Soat codes give the stored name, and an empty text
 * both when no row has the code and when the query itself fails.
 */
#include "BaseDePrueba.h"
#include "db/NombresCodigo.h"

using namespace norvane;

namespace {

class NombresCodigo : public prueba::PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
};

TEST_P(NombresCodigo, NombreDelCodigoOVacio)
{
    db().ejecutar(QStringLiteral("INSERT INTO Cups (Cod_Cups, Nombre_Cups) VALUES (?, ?)"),
                  {QStringLiteral("890201"), QStringLiteral("CONSULTA DE PRIMERA VEZ POR MEDICINA GENERAL")});
    db().ejecutar(QStringLiteral("INSERT INTO Soat (Cod_Soat, Nombre_Coat) VALUES (?, ?)"),
                  {QStringLiteral("345"), QStringLiteral("CONSULTA MEDICA")});
    EXPECT_EQ(NombreCups(db(), QStringLiteral("890201")), QStringLiteral("CONSULTA DE PRIMERA VEZ POR MEDICINA GENERAL"));
    EXPECT_EQ(NombreSoat(db(), QStringLiteral("345")), QStringLiteral("CONSULTA MEDICA"));
    // Pasted into the SQL text, the last of these would make the condition true for every row and
    // bring back a name; compared as a plain value it matches nothing.
    for (const char *ausente : {"", "999999", "890201'", "' OR '1'='1"}) {
        EXPECT_TRUE(NombreCups(db(), QString::fromLatin1(ausente)).isEmpty()) << ausente;
        EXPECT_TRUE(NombreSoat(db(), QString::fromLatin1(ausente)).isEmpty()) << ausente;
    }
}

TEST_P(NombresCodigo, ConsultaFallidaDaTextoVacio)
{
    // With the table gone the SELECT fails instead of finding no row, so this also shows that no
    // exception reaches the caller.
    db().ejecutar(QStringLiteral("DROP TABLE Soat"));
    EXPECT_TRUE(NombreSoat(db(), QStringLiteral("345")).isEmpty());
}

NORVANE_EN_AMBOS_MOTORES(NombresCodigo);

} // namespace
