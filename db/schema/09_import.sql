-- Tables that only the database import writes: no form reads or fills them,
-- but the import copies them, so they must exist to receive the source's rows.

CREATE TABLE IF NOT EXISTS DIA_S (
  ID_DIA_S VARCHAR(10) NOT NULL,
  DES      VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_DIA_S)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS MDL (
  ID_MDL VARCHAR(10) NOT NULL,
  DES    VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_MDL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
