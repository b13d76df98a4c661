/*
 * Decides whether the institution on the form may be saved. CheckErrors walks the field rules and
 * stops at the first failure, returning the control to focus; after them it looks at the offered
 * services, where a refusal names no control. It also changes the offer it is given, since a
 * service accepted without procedures receives placeholder codes, so the save has to follow the
 * check. The operator is told here, and the caller just tests ok.
 */
#include "institutions/VerificacionInstitucion.h"

#include "common/Mensajes.h"
#include "common/Utilidades.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "institutions/OfertaInstitucion.h"

namespace norvane::instituciones {

namespace {

using Icono = InterfazMensajes::Icono;

bool codigoExiste(const Database &db, const QString &codigo)
{
    try {
        return db.escalar(QStringLiteral("SELECT Cod_Institucion FROM Institucion WHERE Cod_Institucion = ?"), {codigo},
                          "código de la institución")
            .isValid();
    } catch (const DbError &) {
        return true; // not known to be free: refused
    }
}

} // namespace

ResultadoVerificacion CheckErrors(const Database &db, const DatosInstitucion &d, bool nueva,
                                  const QString &codInstitucion, OfertaInstitucion &oferta, InterfazMensajes &mensajes)
{
    // foco has to equal an objectName set in FrmIPS, or the window finds nothing to focus; mensaje
    // holds accents and is decoded as UTF-8.
    struct Regla
    {
        bool falla;
        const char *mensaje;
        const char *foco;
    };
    // Evaluated in order and only up to the first failure: the existence
    // query runs only when the code is long enough.
    const auto reglas = [&](int i) -> Regla {
        switch (i) {
        case 0:
            // Blanks at the ends do not count: eleven digits and a space give 11 and fail.
            return {d.codigo.trimmed().size() < 12, "Debe digitar el Código de la Institución, con minimo 12 caracteres",
                    "TxtCodigoI"};
        case 1:
            // nueva is tested first, so a stored institution is not refused for its own code.
            return {nueva && codigoExiste(db, d.codigo), "Códgio de institución ya existe", "TxtCodigoI"};
        case 2:
            return {d.direccion.trimmed().isEmpty(), "Debe digitar la Dirección", "txtDireccion"};
        case 3:
            return {d.gerente.isEmpty(), "Debe digitar el nombre del Jefe De Referencia", "txtGerente"};
        case 4:
            // Position 0 is the blank entry and -1 no choice, so both fail; the button groups
            // below count from 0, where -1 alone fails.
            return {d.tipo < 1, "Debe seleccionar Tipo de Institucion", "CmbTipoInstitucion"};
        case 5:
            return {d.nivel < 0, "Debe seleccionar una opción en el cuadro «Nivel de Atención»", "OptNivel_0"};
        case 6:
            return {d.naturaleza < 0, "Debe seleccionar una opción en el cuadro «Naturaleza del Hospital»",
                    "OptNaturaleza_0"};
        case 7:
            return {d.recursos[0].isEmpty(), "Debe digitar el número de médicos generales", "txtRecurso_0"};
        case 8:
            return {d.recursos[1].isEmpty(), "Debe digitar el número de especialistas", "txtRecurso_1"};
        case 9:
            return {d.recursos[2].isEmpty(), "Debe digitar el número de internos", "txtRecurso_2"};
        case 10:
            return {d.recursos[3].isEmpty(), "Debe digitar el número de enfermeras", "txtRecurso_3"};
        case 11:
            return {d.recursos[4].isEmpty(), "Debe digitar el camas de urgencias", "txtRecurso_4"};
        case 12:
            return {d.recursos[5].isEmpty(), "Debe digitar el número de camas de hospitalización", "txtRecurso_5"};
        case 13:
            return {d.recursos[6].isEmpty(), "Debe digitar el número de camas de obstetricia", "txtRecurso_6"};
        case 14:
            return {d.nit.isEmpty(), "Debe contener el NIT de referencia", "txtNit"};
        default:
            return {d.codVerif.isEmpty(), "Debe contener el código de verificación del nit", "txtCodVerif"};
        }
    };
    // Cases 0 to 14 and the default make sixteen; a further rule needs its own case and a higher
    // bound.
    for (int i = 0; i < 16; ++i) {
        const Regla r = reglas(i);
        if (r.falla) {
            mensajes.mostrar(kTituloIPS, QString::fromUtf8(r.mensaje), Icono::Informacion);
            return {false, QString::fromLatin1(r.foco)};
        }
    }

    for (int i = 0; i < oferta.LstAsignadosServ.size(); ++i) {
        // Row i exists because the code rows run parallel to the offered services. The reference
        // makes the placeholder land in the offer itself.
        QStringList &cups = oferta.grdServicioCUPS[i];
        // The first code decides: a row without entries and a row starting with a blank both count
        // as no procedures.
        if (!cups.isEmpty() && !cups.first().isEmpty())
            continue;
        const ItemLista servicio = oferta.LstAsignadosServ.at(i);
        const std::optional<qint64> contratos = contratosDelServicio(db, servicio.codigo, codInstitucion);
        if (!contratos || *contratos > 0) {
            mensajes.mostrar(kTituloMensajes,
                             QStringLiteral("No se puede eliminar el servicio ") + servicio.texto
                                 + QStringLiteral(" ya que se encuentra contratado"),
                             Icono::Advertencia);
            // The defaults leave ok false and foco empty, so the window stays as it is.
            return {};
        }
        if (!mensajes.preguntar(kTituloIPS,
                                QStringLiteral("Desea registrar el servicio «") + servicio.texto
                                    + QStringLiteral("» sin adicionar procedimientos Cups ? ¿Desea continuar?"),
                                Icono::Pregunta, true))
            return {};
        // Index 0 must exist before the placeholder is written to it.
        if (cups.isEmpty())
            cups << QString();
        cups[0] = QStringLiteral("000000");
        QStringList &soat = oferta.grdServicioSoat[i];
        if (soat.isEmpty() || soat.first().isEmpty()) {
            if (!mensajes.preguntar(kTituloIPS,
                                    QStringLiteral("Desea registrar el servicio «") + servicio.texto
                                        + QStringLiteral("» sin adicionar procedimientos Soat? ¿Desea continuar?"),
                                    Icono::Pregunta, true))
                return {};
            if (soat.isEmpty())
                soat << QString();
            soat[0] = QStringLiteral("00000");
        }
    }
    return {true, {}};
}

} // namespace norvane::instituciones
