/*
 * Tests the life of an institution record: loading it with its offering, checking it, saving it
 * and deleting it, plus the in-memory offering and the timetable model. Most tests load or build a
 * DatosInstitucion and an OfertaInstitucion, change them as the window would, pass both to
 * CheckErrors or Registrar, and read the tables back. The offering keeps parallel lists, so the
 * position of a service in LstAsignadosServ also selects its procedures and its timetable. The
 * failure tests compare the rows before and after to show that nothing was half written.
 */
#include "BaseInstitucion.h"

#include "db/SqlQuery.h"
#include "institutions/CargaInstitucion.h"
#include "institutions/EliminacionInstitucion.h"
#include "institutions/GrabacionInstitucion.h"
#include "institutions/VerificacionInstitucion.h"
#include "MensajesDePrueba.h"

using namespace norvane;
using namespace norvane::instituciones;
using namespace norvane::prueba;

namespace {

class Institucion : public PruebaInstitucion
{
protected:
    // The stored institution loaded as the window loads it.
    DatosInstitucion cargar(OfertaInstitucion &o)
    {
        // The offering must be cleared and its catalogues in place before CargarOferta moves the
        // stored items to the assigned side.
        prepararOferta(o);
        std::optional<DatosInstitucion> d = LeerInstitucion(db(), kIps);
        EXPECT_TRUE(d.has_value());
        CargarOferta(db(), kIps, o);
        // The window shows the name with its site prefix, so saving this record also tests that
        // the prefix is taken off again.
        d->nombre = QStringLiteral("01-HOSPITAL SAN JUAN");
        return *d;
    }

    // Joins the rows of six tables into one list, so a single comparison covers the offering and
    // the phones. Beds are left out: saving without changes already turns a NULL availability into
    // the total, and the failed-save test drops the Cama table. Tests check beds separately.
    QStringList oferta()
    {
        return filas(QStringLiteral("Portafolio_Servicio"), QStringLiteral("Cod_Servicio, Estado"))
               + filas(QStringLiteral("Portafolio_Servicio_Cups"), QStringLiteral("Cod_Servicio, Cod_Cups"))
               + filas(QStringLiteral("Portafolio_Servicio_Soat"), QStringLiteral("Cod_Servicio, Cod_Soat"))
               + filas(QStringLiteral("Portafolio_Servicio_Especialis"),
                       QStringLiteral("Cod_Servicio, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo, Hora, Tipo_hora"))
               + filas(QStringLiteral("Portafolio_Medicamento"), QStringLiteral("Cod_Medicamento"))
               + filas(QStringLiteral("Telefono_Institucion"), QStringLiteral("Telefono_Institucion"));
    }

    // A new institution that passes every field rule.
    DatosInstitucion nueva(const QString &nombre)
    {
        // Each rule test starts from this record and spoils it, so it must stay valid; otherwise a
        // case would report some other rule. Its code differs from kIps, so it does not count as a
        // repeated one. The seven resources are filled in because an empty one is refused, while
        // "0" is accepted.
        DatosInstitucion d;
        d.codigo = QStringLiteral("050010000101");
        d.nombre = nombre;
        d.municipio = 5001;
        d.tipo = 1;
        d.direccion = QStringLiteral("CRA 2");
        d.gerente = QStringLiteral("LUZ");
        d.nivel = 0;
        d.naturaleza = 1;
        d.recursos = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        d.nit = QStringLiteral("800100200");
        d.codVerif = QStringLiteral("1");
        return d;
    }
};

TEST_P(Institucion, CargaElRegistroYSuOferta)
{
    institucionGuardada();
    OfertaInstitucion o(db());
    const DatosInstitucion d = cargar(o);
    EXPECT_EQ(d.municipio, 12345);
    EXPECT_EQ(d.tipo, 2);
    EXPECT_EQ(d.nivel, 1);
    EXPECT_EQ(d.naturaleza, 0); // stored 1: "Red Departamental"
    // Stored as 2. The line, like the nature, is a zero-based choice in memory and one higher in
    // the table.
    EXPECT_EQ(d.linea, 1);
    EXPECT_EQ(d.tipoLugar, 2);
    EXPECT_EQ(d.lugar, 12345002);
    EXPECT_EQ(d.recursos[5], QStringLiteral("10"));
    EXPECT_EQ(d.telefonos.size(), 2);

    EXPECT_EQ(o.LstAsignadosServ.textos(), (QStringList{QStringLiteral("CONSULTA EXTERNA"), QStringLiteral("LABORATORIO")}));
    EXPECT_EQ(o.LstServicios.textos(), QStringList{QStringLiteral("URGENCIAS")});
    // Index 0 is CONSULTA EXTERNA, the first assigned service. Both stored codes appear, including
    // 902210, which its catalogue lacks.
    EXPECT_EQ(o.grdServicioCUPS.value(0), (QStringList{QStringLiteral("890201"), QStringLiteral("902210")}));
    EXPECT_TRUE(o.grdServicioCUPS.value(1).isEmpty());
    ASSERT_EQ(o.HorariosServicios.size(), 2);
    const HorarioServicio *h = o.HorariosServicios.at(0);
    // The stored Tipo_hora 3 decides the number of slots. Cells are addressed by day, 1 to 7 from
    // Monday, and by slot, starting at 1.
    EXPECT_EQ(h->franjas(), 72);
    EXPECT_EQ(h->celda(1, 1), QStringLiteral("DR. PEREZ"));
    EXPECT_EQ(h->celda(7, 72), QStringLiteral("DRA. ROJAS"));
    EXPECT_EQ(o.LstAsignadosMedic.codigos(), QStringList{QStringLiteral("M2")});
    // Assigned bed services take two lists that share positions, the names and the totals, while
    // LstServicioCama keeps those not yet assigned.
    EXPECT_EQ(o.LstServicioCamaP.textos(), QStringList{QStringLiteral("PEDIATRIA")});
    EXPECT_EQ(o.LstServicioCamaN.textos(), QStringList{QStringLiteral("10")});
    EXPECT_EQ(o.LstServicioCama.textos(), QStringList{QStringLiteral("ADULTOS")});

    // The procedures of the first service: a stored code outside its
    // catalogue is listed with its own name among the assigned ones.
    o.SeleccionarServicio(0);
    EXPECT_EQ(o.LstAsignadosCups.textos(), (QStringList{QStringLiteral("CONSULTA GENERAL"), QStringLiteral("HEMOGRAMA")}));
    // The catalogue of the service has two codes and 890201 is assigned, so 890301 is the only one
    // left to offer.
    EXPECT_EQ(o.lstCups.textos(), QStringList{QStringLiteral("CONSULTA CONTROL")});
    EXPECT_EQ(o.lstAsignadosSoat.textos(), QStringList{QStringLiteral("CONSULTA SOAT")});
    // 39145 is already assigned and 39146 belongs to no service, so nothing is left.
    EXPECT_TRUE(o.lstSoat.isEmpty());

    EXPECT_FALSE(LeerInstitucion(db(), QStringLiteral("999990000101")).has_value());
}

TEST_P(Institucion, GrabarSinCambiosDejaLasMismasFilas)
{
    institucionGuardada();
    // Taken before loading, so that a change made by either the load or the save would show up.
    const QStringList antes = oferta();
    OfertaInstitucion o(db());
    const DatosInstitucion d = cargar(o);
    // The false marks an update. The user passed is OTRO, yet the row must still carry ADMIN,
    // because an update does not replace the creator.
    const ResultadoGrabacion r = Registrar(db(), d, false, o, QStringLiteral("OTRO"));
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(oferta(), antes);
    // The row itself: the name loses only its site prefix; creator kept.
    EXPECT_EQ(filas(QStringLiteral("Institucion"),
                    QStringLiteral("Nombre_Institucion, Tipo_Institucion, Nivel_Atencion, Naturaleza, Linea, "
                                   "Horario_CExterna, Num_Recursos5, BarrioVereda, Tipo_BarrioVereda, Cod_Usuario")),
              QStringList{QStringLiteral("HOSPITAL SAN JUAN|2|1|1|2|7-12|10|12345002|2|ADMIN")});
    // An unknown availability takes the total; the others stay.
    EXPECT_EQ(filas(QStringLiteral("Cama"), QStringLiteral("Tipo_Servicio_Cama, Camas_Disponibles_Manana, "
                                                           "Camas_Disponibles_Tarde, Camas_Disponibles_Noche, Total_Camas")),
              QStringList{QStringLiteral("1|8|10|10|10")});
    // The register row of the tax number is updated, its other columns kept.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Nombre_Institucion || '|' || Primer_Nombre_RL FROM Hab_Institucion_Principal")),
              QStringLiteral("HOSPITAL SAN JUAN|LUIS"));
}

TEST_P(Institucion, CamasQuedanDentroDelNuevoTotal)
{
    institucionGuardada();
    struct Caso
    {
        const char *total;
        const char *esperado; // morning|afternoon|night|total
    };
    // Every case starts from 8, 10, unknown and a total of 10. With 12 the known values stay and
    // the unknown one becomes 12. With 5 both 8 and 10 are cut to 5. An empty total counts as 0
    // and brings everything down to 0.
    for (const Caso &c : {Caso{"12", "8|10|12|12"}, Caso{"5", "5|5|5|5"}, Caso{"", "0|0|0|0"}}) {
        // The previous case has saved its own figures, so the starting values are put back each
        // time.
        db().ejecutar(QStringLiteral("UPDATE Cama SET Camas_Disponibles_Manana = 8, Camas_Disponibles_Tarde = 10, "
                                     "Camas_Disponibles_Noche = NULL, Total_Camas = 10"));
        OfertaInstitucion o(db());
        const DatosInstitucion d = cargar(o);
        o.FijarCamas(0, QString::fromLatin1(c.total));
        ASSERT_TRUE(Registrar(db(), d, false, o, {}).ok);
        EXPECT_EQ(filas(QStringLiteral("Cama"), QStringLiteral("Camas_Disponibles_Manana, Camas_Disponibles_Tarde, "
                                                               "Camas_Disponibles_Noche, Total_Camas")),
                  QStringList{QString::fromLatin1(c.esperado)})
            << c.total;
    }

    // A new bed service starts with unknown availabilities; withdrawing the
    // last one empties the beds and their report columns.
    OfertaInstitucion o(db());
    const DatosInstitucion d = cargar(o);
    // PEDIATRIA is already assigned, so position 0 of the remaining bed services is ADULTOS,
    // stored under code 2.
    o.AdicionarCama(0);
    ASSERT_TRUE(Registrar(db(), d, false, o, {}).ok);
    // PEDIATRIA still has the zeros of the last case, while the new service keeps NULL because
    // nobody has given its availability yet.
    EXPECT_EQ(filas(QStringLiteral("Cama"), QStringLiteral("Tipo_Servicio_Cama, Camas_Disponibles_Manana, Total_Camas")),
              (QStringList{QStringLiteral("1|0|0"), QStringLiteral("2|NULL|0")}));
    // A value is planted first, so that finding NULL afterwards proves the save cleared the
    // column.
    db().ejecutar(QStringLiteral("UPDATE Institucion SET Informante_Camas_M = 'X'"));
    // The later position goes first; removing position 0 first would move the other service down
    // to 0.
    o.EliminarCama(1);
    o.EliminarCama(0);
    ASSERT_TRUE(Registrar(db(), d, false, o, {}).ok);
    EXPECT_TRUE(filas(QStringLiteral("Cama"), QStringLiteral("Total_Camas")).isEmpty());
    EXPECT_TRUE(db().escalar(QStringLiteral("SELECT Informante_Camas_M FROM Institucion")).isNull());
}

TEST_P(Institucion, ReglasEnOrdenYMarcadoresDeProcedimientos)
{
    // Needed by the repeated-code case, which uses the code of this stored institution.
    institucionGuardada();
    OfertaInstitucion o(db());
    prepararOferta(o);
    struct Caso
    {
        std::function<void(DatosInstitucion &)> cambio;
        const char *mensaje;
        const char *foco;
    };
    // The first code has 11 characters; the second reaches 12 only with a leading blank, which
    // does not count. An address of blanks is refused although a manager's name of blanks passes.
    // When resources 4 and 6 are both empty, the focus goes to the first of them. With the tax
    // number and its check digit both missing, the tax number is reported.
    const Caso casos[] = {
        {[](DatosInstitucion &d) { d.codigo = QStringLiteral("05001000010"); },
         "Debe digitar el Código de la Institución, con minimo 12 caracteres", "TxtCodigoI"},
        {[](DatosInstitucion &d) { d.codigo = QStringLiteral(" 05001000010"); },
         "Debe digitar el Código de la Institución, con minimo 12 caracteres", "TxtCodigoI"},
        {[](DatosInstitucion &d) { d.codigo = kIps; }, "Códgio de institución ya existe", "TxtCodigoI"},
        {[](DatosInstitucion &d) { d.direccion = QStringLiteral("   "); }, "Debe digitar la Dirección", "txtDireccion"},
        {[](DatosInstitucion &d) { d.gerente.clear(); }, "Debe digitar el nombre del Jefe De Referencia", "txtGerente"},
        {[](DatosInstitucion &d) { d.tipo = 0; }, "Debe seleccionar Tipo de Institucion", "CmbTipoInstitucion"},
        {[](DatosInstitucion &d) { d.nivel = -1; }, "Debe seleccionar una opción en el cuadro «Nivel de Atención»",
         "OptNivel_0"},
        {[](DatosInstitucion &d) { d.naturaleza = -1; },
         "Debe seleccionar una opción en el cuadro «Naturaleza del Hospital»", "OptNaturaleza_0"},
        {[](DatosInstitucion &d) { d.recursos[4].clear(); d.recursos[6].clear(); }, "Debe digitar el camas de urgencias",
         "txtRecurso_4"},
        {[](DatosInstitucion &d) { d.nit.clear(); d.codVerif.clear(); }, "Debe contener el NIT de referencia", "txtNit"},
        {[](DatosInstitucion &d) { d.codVerif.clear(); }, "Debe contener el código de verificación del nit", "txtCodVerif"},
        // Blanks pass as a manager's name; an earlier rule wins over a later one.
        {[](DatosInstitucion &d) { d.gerente = QStringLiteral(" "); d.tipo = -1; d.nit.clear(); },
         "Debe seleccionar Tipo de Institucion", "CmbTipoInstitucion"},
    };
    for (const Caso &c : casos) {
        DatosInstitucion d = nueva(QStringLiteral("X"));
        c.cambio(d);
        MensajesDePrueba m;
        // The offering has no services yet, so no question about procedures can add to the
        // messages. Checking stops at the first broken rule, hence exactly one message per case.
        const ResultadoVerificacion r = CheckErrors(db(), d, true, {}, o, m);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.foco, QString::fromLatin1(c.foco));
        ASSERT_EQ(m.llamadas().size(), 1);
        EXPECT_EQ(m.llamadas().first().texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(m.llamadas().first().titulo, kTituloIPS);
    }
    // Editing a stored institution never asks whether its code exists.
    MensajesDePrueba m;
    DatosInstitucion d = nueva(QStringLiteral("X"));
    d.codigo = kIps;
    EXPECT_TRUE(CheckErrors(db(), d, false, kIps, o, m).ok);

    // Services without procedures: CUPS yes, SOAT no -> refused, but the CUPS
    // placeholder stays, and the next attempt asks nothing more.
    o.AsignaServicio(o.LstServicios.buscarCodigo(QStringLiteral("000002")));
    o.AsignaServicio(o.LstServicios.buscarCodigo(QStringLiteral("000001")));
    o.grdServicioCUPS[1] = QStringList{QStringLiteral("890201")};
    MensajesDePrueba m1;
    // Answers are used in the order they are queued: yes to the CUPS question, then no to the SOAT
    // one.
    m1.responder(true);
    m1.responder(false);
    EXPECT_FALSE(CheckErrors(db(), d, false, kIps, o, m1).ok);
    EXPECT_EQ(m1.llamadas().size(), 2);
    EXPECT_EQ(m1.llamadas().at(0).texto,
              QStringLiteral("Desea registrar el servicio «URGENCIAS» sin adicionar procedimientos Cups ? ¿Desea continuar?"));
    // Six zeros stand for "no CUPS procedures"; the SOAT placeholder has five.
    EXPECT_EQ(o.grdServicioCUPS[0], QStringList{QStringLiteral("000000")});
    EXPECT_TRUE(m1.llamadas().at(1).texto.contains(QLatin1String("procedimientos Soat?")));
    MensajesDePrueba m2;
    // The placeholder counts as a procedure, so URGENCIAS now passes as a service with CUPS and
    // the SOAT question is not reached either.
    EXPECT_TRUE(CheckErrors(db(), d, false, kIps, o, m2).ok);
    EXPECT_TRUE(m2.llamadas().isEmpty());
    EXPECT_TRUE(o.grdServicioSoat[1].isEmpty()); // a service with CUPS is not asked about

    // Both answered Yes: both placeholders.
    o.grdServicioCUPS[0].clear();
    // No answers are queued here, and a question without a queued answer counts as Yes.
    MensajesDePrueba m4;
    EXPECT_TRUE(CheckErrors(db(), d, false, kIps, o, m4).ok);
    EXPECT_EQ(m4.llamadas().size(), 2);
    EXPECT_EQ(o.grdServicioSoat[0], QStringList{QStringLiteral("00000")});

    // A contract whose portfolio holds the service stops the save.
    o.grdServicioCUPS[0].clear();
    insertar("Contrato_Institucion_V (Num_Contrato, Cod_Institucion)", {QString(kIps + QStringLiteral("1")), kIps});
    insertar("Portafolio_Servicios_V (Num_Contrato, Cod_Servicio, Cod_Cups)",
             {QString(kIps + QStringLiteral("1")), QStringLiteral("000002"), QStringLiteral("890201")});
    // The queued yes is never used: the single message is the refusal, so the contract is checked
    // before the question is asked.
    MensajesDePrueba m3;
    m3.responder(true);
    EXPECT_FALSE(CheckErrors(db(), d, false, kIps, o, m3).ok);
    ASSERT_EQ(m3.llamadas().size(), 1);
    EXPECT_EQ(m3.llamadas().first().texto,
              QStringLiteral("No se puede eliminar el servicio URGENCIAS ya que se encuentra contratado"));
    // The same contract also blocks withdrawing the service directly, and both services stay
    // assigned.
    EXPECT_FALSE(o.EliminarServicio(0, kIps));
    EXPECT_EQ(o.LstAsignadosServ.size(), 2);
}

TEST_P(Institucion, NombreConGuionesYNuevaInstitucion)
{
    struct Caso
    {
        const char *caja;
        bool nueva;
        const char *grabado;
    };
    // The flag tells whether the institution is new. A new name has no site prefix, so "12-34" is
    // kept whole. For a stored one the leading "01-" goes, but the later dash in "CENTRO - NORTE"
    // stays, and a name without a prefix is left as it is.
    for (const Caso &c : {Caso{"01-HOSPITAL SAN JUAN", false, "HOSPITAL SAN JUAN"},
                          Caso{"E.S.E. CENTRO - NORTE", true, "E.S.E. CENTRO - NORTE"},
                          Caso{"01-E.S.E. CENTRO - NORTE", false, "E.S.E. CENTRO - NORTE"},
                          Caso{"12-34", true, "12-34"}, Caso{"SIN SEDE", false, "SIN SEDE"}})
        EXPECT_EQ(nombreParaGrabar(QString::fromLatin1(c.caja), c.nueva), QString::fromLatin1(c.grabado)) << c.caja;

    OfertaInstitucion o(db());
    prepararOferta(o);
    DatosInstitucion d = nueva(QStringLiteral("E.S.E. CENTRO - NORTE"));
    d.telefonos = QStringList{QStringLiteral("3001112233")};
    // No institution was stored before this, so the queries below can read the tables without a
    // WHERE.
    ASSERT_TRUE(Registrar(db(), d, true, o, QStringLiteral("ADMIN")).ok);
    // The municipality 5001 is padded to 05001. The provider code takes 05 and 00001 from
    // 050010000101. The vaccination timetable was left empty and is stored as a dot.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Nombre_Institucion || '|' || Cod_Municipio || '|' || Cod_Prestador || '|' "
                                          "|| Horario_Vacuna || '|' || Estado || '|' || Cod_Usuario FROM Institucion")),
              QStringLiteral("E.S.E. CENTRO - NORTE|05001|0500001|.|AC|ADMIN"));
    EXPECT_TRUE(db().escalar(QStringLiteral("SELECT Fecha_Sistema FROM Institucion")).isValid());
    // A tax number new to the register gets its row.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Nombre_Institucion || '|' || Cod_Prestador || '|' || TipoIPS "
                                          "FROM Hab_Institucion_Principal WHERE Num_NIT = '800100200'")),
              QStringLiteral("E.S.E. CENTRO - NORTE|0500001|1"));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Telefono_Institucion FROM Telefono_Institucion")).toLongLong(), 3001112233LL);

    // The same code again is a repeated code, and nothing else is written.
    d.nit = QStringLiteral("999");
    const ResultadoGrabacion r = Registrar(db(), d, true, o, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, kMsgCodigoExiste);
    EXPECT_FALSE(db().escalar(QStringLiteral("SELECT 1 FROM Hab_Institucion_Principal WHERE Num_NIT = '999'")).isValid());

    // An update of a code that is gone writes nothing.
    d.codigo = QStringLiteral("050010000999");
    EXPECT_EQ(Registrar(db(), d, false, o, {}).mensaje, kMsgErrorGrabacion);
}

TEST_P(Institucion, LineaDeAmbulanciaSoloLaElegida)
{
    OfertaInstitucion o(db());
    prepararOferta(o);
    // Reads without a WHERE because this test stores a single institution.
    const auto linea = [this] { return db().escalar(QStringLiteral("SELECT Linea FROM Institucion")); };
    DatosInstitucion d = nueva(QStringLiteral("E.S.E. NORTE"));
    // -1 means that no line is chosen. It has to become NULL, not a number that would read back as
    // one of the lines.
    d.linea = -1;
    ASSERT_TRUE(Registrar(db(), d, true, o, QStringLiteral("ADMIN")).ok);
    EXPECT_TRUE(linea().isNull()) << "sin línea elegida no se graba la tercera";
    // Choices 0 and 2 are stored as 1 and 3. The final -1 comes after a stored 3, so it shows that
    // an update really clears the column.
    for (int elegida : {0, 2, -1}) {
        d.linea = elegida;
        ASSERT_TRUE(Registrar(db(), d, false, o, QStringLiteral("ADMIN")).ok);
        if (elegida < 0)
            EXPECT_TRUE(linea().isNull()) << "quitar la elección la deja sin línea";
        else
            EXPECT_EQ(linea().toInt(), elegida + 1);
        // Reading back completes the round trip: a stored 3 gives 2 again, and NULL gives -1.
        std::optional<DatosInstitucion> leida = LeerInstitucion(db(), d.codigo);
        ASSERT_TRUE(leida.has_value());
        EXPECT_EQ(leida->linea, elegida) << "la ventana muestra la misma elección";
    }
}

TEST_P(Institucion, GrabacionFallidaDejaLoGuardado)
{
    institucionGuardada();
    const QStringList antes = oferta();
    OfertaInstitucion o(db());
    DatosInstitucion d = cargar(o);
    // The medicine and the phones are changed so that a save that was only partly undone would
    // leave different rows behind.
    o.EliminarMedicamento(0);
    d.telefonos.clear();
    // The beds come last: the whole save must go back when they fail.
    db().ejecutar(QStringLiteral("DROP TABLE Cama"));
    // The table was dropped after loading, since the load reads the beds too. The save therefore
    // gets through its earlier steps before it fails.
    const ResultadoGrabacion r = Registrar(db(), d, false, o, {});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.mensaje.isEmpty());
    EXPECT_EQ(oferta(), antes);
    // Nothing of the window's offering was emptied by the attempt.
    EXPECT_EQ(o.HorariosServicios.at(0)->celda(1, 1), QStringLiteral("DR. PEREZ"));
}

TEST_P(Institucion, Eliminacion)
{
    institucionGuardada();
    EXPECT_EQ(PuedeEliminarse(db(), kIps), Eliminable::Si);

    // Refused by a row elsewhere that needs the institution: all goes back.
    db().ejecutar(QStringLiteral("CREATE TABLE Referencia_Prueba (Cod_Institucion ") + db().dialecto().tipoTexto(12)
                  + QStringLiteral(" REFERENCES Institucion (Cod_Institucion))"));
    // With this row in place the foreign key forbids deleting the institution. The column takes
    // its type from the dialect, so the table can be created on either engine.
    insertar("Referencia_Prueba (Cod_Institucion)", {kIps});
    const QStringList antes = oferta();
    ResultadoEliminacion r = EliminarInstitucion(db(), kIps);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, kMsgReferencias);
    EXPECT_EQ(oferta(), antes);
    // Beds are not part of oferta(), so they are checked on their own.
    EXPECT_EQ(filas(QStringLiteral("Cama"), QStringLiteral("Total_Camas")).size(), 1);

    // The obstacle is gone, so the same call must now succeed, which also shows that the failed
    // attempt left the connection usable.
    db().ejecutar(QStringLiteral("DELETE FROM Referencia_Prueba"));
    r = EliminarInstitucion(db(), kIps);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_TRUE(oferta().isEmpty());
    EXPECT_TRUE(filas(QStringLiteral("Cama"), QStringLiteral("Total_Camas")).isEmpty());
    EXPECT_TRUE(filas(QStringLiteral("Institucion"), QStringLiteral("Cod_Institucion")).isEmpty());
    // The register row stays for the other sites of the tax number.
    EXPECT_TRUE(db().escalar(QStringLiteral("SELECT 1 FROM Hab_Institucion_Principal")).isValid());

    // The institution itself is already deleted; a contract that carries its code is enough for
    // the answer.
    insertar("Contrato_Institucion_V (Num_Contrato, Cod_Institucion)", {QStringLiteral("C1"), kIps});
    EXPECT_EQ(PuedeEliminarse(db(), kIps), Eliminable::Contratada);
    db().ejecutar(QStringLiteral("DROP TABLE Contrato_Institucion_V"));
    // When the contracts cannot be read the answer is the cautious one, so an error does not open
    // the way to a deletion.
    EXPECT_EQ(PuedeEliminarse(db(), kIps), Eliminable::Contratada); // cannot be counted
}

TEST_P(Institucion, RetiroDeServicioMueveSusDatos)
{
    OfertaInstitucion o(db());
    prepararOferta(o);
    // Each assignment takes the item out of LstServicios, so position 0 is a different service
    // every time.
    for (int i = 0; i < 3; ++i)
        o.AsignaServicio(0); // catalogue order: CONSULTA EXTERNA, LABORATORIO, URGENCIAS
    o.SeleccionarServicio(2);
    // Code 2 gives 48 slots, which makes the cell set next the last one of its day.
    o.FijarResolucion(QStringLiteral("2"));
    o.horarioActual()->fijarCelda(3, 48, QStringLiteral("TARDE"));
    o.grdServicioCUPS[2] = QStringList{QStringLiteral("890201")};
    // The first service is shown again, so the later assignment and withdrawal both happen while
    // another service is on display.
    o.SeleccionarServicio(0);
    o.horarioActual()->fijarCelda(1, 1, QStringLiteral("A"));
    // Assigning while a service is shown leaves its timetable alone.
    o.LstServicios.agregar(ItemLista{QStringLiteral("NUEVO"), QStringLiteral("000009")});
    o.AsignaServicio(0);
    EXPECT_EQ(o.HorariosServicios.at(0)->celda(1, 1), QStringLiteral("A"));
    // A newly assigned service starts with resolution code 1, one slot per hour.
    EXPECT_EQ(o.HorariosServicios.at(3)->codigo(), QStringLiteral("1"));

    // LABORATORIO leaves position 1, so URGENCIAS moves from 2 to 1 and NUEVO from 3 to 2. The
    // procedures and the timetable must move with them, or URGENCIAS would end up with the data of
    // another service.
    ASSERT_TRUE(o.EliminarServicio(1, QStringLiteral("123450000101")));
    EXPECT_EQ(o.LstAsignadosServ.textos(),
              (QStringList{QStringLiteral("CONSULTA EXTERNA"), QStringLiteral("URGENCIAS"), QStringLiteral("NUEVO")}));
    EXPECT_EQ(o.grdServicioCUPS.value(1), QStringList{QStringLiteral("890201")});
    EXPECT_EQ(o.HorariosServicios.at(1)->franjas(), 48);
    EXPECT_EQ(o.HorariosServicios.at(1)->celda(3, 48), QStringLiteral("TARDE"));
    // The withdrawn service stood after the shown one, so the shown position does not change.
    EXPECT_EQ(o.ServicioActual, 0);
    EXPECT_EQ(o.LstServicios.textos().last(), QStringLiteral("LABORATORIO")); // back at the end

    // Procedures need a shown service.
    o.SeleccionarServicio(-1);
    o.AsignaCUPS(0);
    EXPECT_TRUE(o.LstAsignadosCups.isEmpty());
    EXPECT_FALSE(o.FijarResolucion(QStringLiteral("4")));
}

TEST_P(Institucion, CatalogosSeRecarganSoloIncompletos)
{
    OfertaInstitucion o(db());
    // The counts come first, as they decide whether a list is complete. Limpiar is not called, so
    // the list starts empty and the first load has work to do.
    o.contarCatalogos();
    EXPECT_TRUE(o.CargarLstServicios());
    EXPECT_FALSE(o.CargarLstServicios()); // complete: no query
    // This takes LABORATORIO out, leaving two of three. The list is now incomplete, so the next
    // call loads it again.
    o.AsignaServicio(1);
    EXPECT_TRUE(o.CargarLstServicios());
    // A reload brings back the whole catalogue in name order, including LABORATORIO, which is
    // still assigned.
    EXPECT_EQ(o.LstServicios.textos(), (QStringList{QStringLiteral("CONSULTA EXTERNA"), QStringLiteral("LABORATORIO"),
                                                    QStringLiteral("URGENCIAS")}));
    // Name order differs from code order here, so this checks that each code stays with its own
    // name.
    EXPECT_EQ(o.LstServicios.at(1).codigo, QStringLiteral("000003"));
}

// A new database can register an institution: the catalogues a save needs
// are filled.
class CatalogosInstitucion : public PruebaBD
{
};

// Unlike the other fixtures, this one leaves conSemillas alone, so it sees the catalogues a new
// database is given.
TEST_P(CatalogosInstitucion, SeEntreganLlenos)
{
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(1) FROM Tipo_Institucion")).toInt(), 4);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Nombre_Servicio FROM Servicio WHERE Cod_Servicio = '000328'")).toString(),
              QStringLiteral("MEDICINA GENERAL"));
    // Only the presence of rows is checked, so the list of places can grow without breaking the
    // test.
    EXPECT_GT(db().escalar(QStringLiteral("SELECT COUNT(1) FROM Vereda WHERE Cod_Municipio = '05001' AND Vereda_Tipo = 'V'"))
                  .toInt(),
              0);
}

NORVANE_EN_AMBOS_MOTORES(CatalogosInstitucion);

// A plain TEST, because the timetable model works without a database.
TEST(Horario, EtiquetasPorResolucion)
{
    struct Caso
    {
        const char *codigo;
        int filas;
        const char *segunda;
        const char *ultima;
    };
    // Code n gives n slots per hour, so 24 times n rows, 60/n minutes apart. With code 3 the last
    // row is 71: 71 divided by 3 is 23 with 2 left over, which is hour 24 and 40 minutes, "24:40".
    // Hours are labelled from 01 to 24. An empty or unknown code falls back to one slot per hour.
    for (const Caso &c : {Caso{"1", 24, "02:00", "24:00"}, Caso{"2", 48, "01:30", "24:30"},
                          Caso{"3", 72, "01:20", "24:40"}, Caso{"4", 96, "01:15", "24:45"}, Caso{"", 24, "02:00", "24:00"},
                          Caso{"7", 24, "02:00", "24:00"}}) {
        HorarioServicio h;
        h.fijarResolucion(QString::fromLatin1(c.codigo));
        EXPECT_EQ(h.rowCount(), c.filas) << c.codigo;
        // Column 0 holds the hour label, so the days begin at column 1, in line with celda.
        EXPECT_EQ(h.data(h.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("01:00"));
        EXPECT_EQ(h.data(h.index(1, 0), Qt::DisplayRole).toString(), QString::fromLatin1(c.segunda));
        EXPECT_EQ(h.data(h.index(c.filas - 1, 0), Qt::DisplayRole).toString(), QString::fromLatin1(c.ultima));
    }
}

NORVANE_EN_AMBOS_MOTORES(Institucion);

} // namespace
