-- Code tables that come filled with the database; the program only reads them.

-- Kinds of place. DES must equal the item of the same index in the city form's
-- type combo, which is what the edit page shows for a stored code.
INSERT INTO CID_TIP (ID_CID_TIP, DES) VALUES
  ('0', 'Distrito'),
  ('1', 'Município'),
  ('2', 'Povoado'),
  ('3', 'Região Administrativa');

-- States, keyed by their position in the state combos ("AC" first, "TO" last).
INSERT INTO CID_EST (ID_CID_EST, EST) VALUES
  (0,  'AC'), (1,  'AL'), (2,  'AM'), (3,  'AP'), (4,  'BA'), (5,  'CE'),
  (6,  'DF'), (7,  'ES'), (8,  'GO'), (9,  'MA'), (10, 'MG'), (11, 'MS'),
  (12, 'MT'), (13, 'PA'), (14, 'PB'), (15, 'PE'), (16, 'PI'), (17, 'PR'),
  (18, 'RJ'), (19, 'RN'), (20, 'RO'), (21, 'RR'), (22, 'RS'), (23, 'SC'),
  (24, 'SE'), (25, 'SP'), (26, 'TO');

-- Appointment agenda: each code is the position of the entry in the dialog's
-- drop-down list, and DES is that entry's text.
INSERT INTO AGD_TIP (ID_AGD_TIP, DES) VALUES
  ('0', 'Pessoal'),
  ('1', 'Grupo'),
  ('2', 'Todos');

-- The permission rule relies on "1" reading "Consulta".
INSERT INTO AGD_PER (ID_AGD_PER, DES) VALUES
  ('0', 'Total'),
  ('1', 'Consulta');

INSERT INTO AGD_DEM (ID_AGD_DEM, DES) VALUES
  ('0', 'Demitido'),
  ('1', 'Pediu Demissão'),
  ('2', 'Justa Causa');

INSERT INTO AGD_STATUS (ID_AGD_STATUS, DES) VALUES
  ('0', 'Aberto'),
  ('1', 'Cancelado'),
  ('2', 'Incapacitado'),
  ('3', 'Pendente'),
  ('4', 'Homologado'),
  ('5', 'OK');

INSERT INTO AGD_ASS (ID_AGD_ASS, DES) VALUES
  ('0', 'Sim'),
  ('1', 'Não');

-- Collection modality of a billing type, as the billing-type form offers it.
INSERT INTO COB_MOD (ID_COB_MOD, DES) VALUES
  ('1', 'Registrada'),
  ('2', 'Sem Registro');

-- Currency digit of the bar code. The slip queries join on it, so a billing type
-- whose currency has no row prints no slip: "9" is the real, which the
-- billing-type form proposes; "0" is the bar-code digit for any other currency.
INSERT INTO COB_MOE (ID_COB_MOE, DES) VALUES
  ('0', 'Outras'),
  ('9', 'R$');
