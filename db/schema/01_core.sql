-- Application core: access control, access log, search preferences, users,
-- record images and the parameters row.
--
-- Statements write rows by position ("Insert Into T Values (...)"), so the
-- column order below is part of the format: never reorder or add columns here,
-- add a numbered migration instead.
-- Every date and time column accepts NULL: forms write Null for an empty date
-- and the database import copies a missing source date as Null.

-- Rights of a user on a guarded form; the users form rewrites them with REPLACE,
-- which relies on the pair being the key.
CREATE TABLE IF NOT EXISTS SEG_USR (
  ID_USR      CHAR(3)     NOT NULL DEFAULT '',
  ID_SEG_FRM  VARCHAR(30) NOT NULL DEFAULT '',
  INS         CHAR(1)     NOT NULL DEFAULT 'N',
  ALT         CHAR(1)     NOT NULL DEFAULT 'N',
  EXC         CHAR(1)     NOT NULL DEFAULT 'N',
  IMP         CHAR(1)     NOT NULL DEFAULT 'N',
  CON         CHAR(1)     NOT NULL DEFAULT 'S',
  PRIMARY KEY (ID_USR, ID_SEG_FRM),
  KEY SEG_USR_FRM (ID_SEG_FRM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Access log: append only, no key. ID_USR is 5 wide because a login try with an
-- unknown user is logged as "00000".
CREATE TABLE IF NOT EXISTS SEG_HIS (
  ID_USR      VARCHAR(5)   NOT NULL DEFAULT '',
  ID_SEG_FRM  VARCHAR(30)  NOT NULL DEFAULT '',
  ID_REG      VARCHAR(30)  NOT NULL DEFAULT '',
  ID_SEG_FAC  CHAR(1)      NOT NULL DEFAULT '',
  HIS         VARCHAR(255) NOT NULL DEFAULT '',
  DAT         DATE         NULL DEFAULT NULL,
  HOR         TIME         NULL DEFAULT NULL,
  KEY SEG_HIS_USR (ID_USR),
  KEY SEG_HIS_FRM (ID_SEG_FRM),
  -- the regional register's delete guard looks record ids up here
  KEY SEG_HIS_REG (ID_REG),
  KEY SEG_HIS_DAT (DAT, HOR)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Guarded forms with the wording their messages and report titles are built from.
CREATE TABLE IF NOT EXISTS SEG_FRM (
  ID_SEG_FRM  VARCHAR(30) NOT NULL DEFAULT '',
  ID_SEG_MDL  VARCHAR(20) NOT NULL DEFAULT '',
  DES         VARCHAR(60) NOT NULL DEFAULT '',
  DES_S       VARCHAR(60) NOT NULL DEFAULT '',
  TIP         VARCHAR(5)  NOT NULL DEFAULT '',
  TIPS        VARCHAR(5)  NOT NULL DEFAULT '',
  PRIMARY KEY (ID_SEG_FRM),
  KEY SEG_FRM_MDL (ID_SEG_MDL),
  KEY SEG_FRM_DES (DES)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Operation names of the access log ("0" insert .. "4" form opened).
CREATE TABLE IF NOT EXISTS SEG_FAC (
  ID_SEG_FAC  CHAR(1)     NOT NULL DEFAULT '',
  DES         VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_SEG_FAC)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Modules that group the guarded forms in the rights grid.
CREATE TABLE IF NOT EXISTS SEG_MDL (
  ID_SEG_MDL  VARCHAR(20) NOT NULL DEFAULT '',
  DES         VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_SEG_MDL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Search preferences per user and form: search column index and automatic search.
CREATE TABLE IF NOT EXISTS PESQ (
  ID_USR  CHAR(3)     NOT NULL DEFAULT '',
  ID_FRM  VARCHAR(30) NOT NULL DEFAULT '',
  ORD     VARCHAR(4)  NOT NULL DEFAULT '0',
  AUT     CHAR(1)     NOT NULL DEFAULT '1',
  PRIMARY KEY (ID_USR, ID_FRM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Users. SEN holds the scrambled password (as long as the typed one, at most 10).
CREATE TABLE IF NOT EXISTS USR (
  ID_USR      CHAR(3)     NOT NULL DEFAULT '',
  NOM         VARCHAR(60) NOT NULL DEFAULT '',
  APE         VARCHAR(30) NOT NULL DEFAULT '',
  DAT         DATE        NULL DEFAULT NULL,
  SEN         VARCHAR(10) NOT NULL DEFAULT '',
  SIT         CHAR(1)     NOT NULL DEFAULT 'A',
  ID_USR_GRU  CHAR(2)     NOT NULL DEFAULT '',
  PRIMARY KEY (ID_USR),
  KEY USR_NOM (NOM),
  KEY USR_APE (APE),
  KEY USR_GRU (ID_USR_GRU)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- User groups: labels only, they carry no rights.
CREATE TABLE IF NOT EXISTS USR_GRU (
  ID_USR_GRU  CHAR(2)     NOT NULL DEFAULT '',
  DES         VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_USR_GRU),
  KEY USR_GRU_DES (DES)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- JPEG images of any record: ("PAR", "000"), ("PAR", "000-1"..), ("ASS", member),
-- ("TIP_COB", billing type). One image per record.
CREATE TABLE IF NOT EXISTS IMG (
  TAB     VARCHAR(10) NOT NULL DEFAULT '',
  ID_TAB  VARCHAR(20) NOT NULL DEFAULT '',
  JPG     LONGBLOB    NULL DEFAULT NULL,
  PRIMARY KEY (TAB, ID_TAB)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The installation's parameters: the single row COD "000". The defaults are what
-- the parameters form shows for a new installation (logo and card images
-- stretched, A4 receipt, card model 1, dates kept as they are, every kind of
-- counterparty allowed in the general register). LIMITE is a whole number 0..100.
CREATE TABLE IF NOT EXISTS PAR (
  COD          CHAR(3)      NOT NULL DEFAULT '000',
  RODAPE       VARCHAR(200) NOT NULL DEFAULT '',
  STRETCH      VARCHAR(3)   NOT NULL DEFAULT 'Sim',
  ID_PMV       CHAR(3)      NOT NULL DEFAULT '',
  LIMITE       INT          NOT NULL DEFAULT 0,
  CG1          CHAR(1)      NOT NULL DEFAULT '1',
  CG1_C        CHAR(1)      NOT NULL DEFAULT '1',
  CG1_D        CHAR(1)      NOT NULL DEFAULT '1',
  CG2          CHAR(1)      NOT NULL DEFAULT '1',
  CG2_C        CHAR(1)      NOT NULL DEFAULT '1',
  CG2_D        CHAR(1)      NOT NULL DEFAULT '1',
  CG3          CHAR(1)      NOT NULL DEFAULT '1',
  CG3_C        CHAR(1)      NOT NULL DEFAULT '1',
  CG3_D        CHAR(1)      NOT NULL DEFAULT '1',
  CG4          CHAR(1)      NOT NULL DEFAULT '1',
  CG4_C        CHAR(1)      NOT NULL DEFAULT '1',
  CG4_D        CHAR(1)      NOT NULL DEFAULT '1',
  CG5          CHAR(1)      NOT NULL DEFAULT '1',
  CG5_C        CHAR(1)      NOT NULL DEFAULT '1',
  CG5_D        CHAR(1)      NOT NULL DEFAULT '1',
  ID_TIP_COB   CHAR(3)      NOT NULL DEFAULT '',
  GID_TIP_COB  CHAR(3)      NOT NULL DEFAULT '',
  GID_TIP_DOC  CHAR(3)      NOT NULL DEFAULT '',
  GID_PLC      CHAR(5)      NOT NULL DEFAULT '',
  EID_TIP_COB  CHAR(3)      NOT NULL DEFAULT '',
  EID_TIP_DOC  CHAR(3)      NOT NULL DEFAULT '',
  EID_PLC      CHAR(5)      NOT NULL DEFAULT '',
  AID_TIP_COB  CHAR(3)      NOT NULL DEFAULT '',
  AID_TIP_DOC  CHAR(3)      NOT NULL DEFAULT '',
  AID_PLC      CHAR(5)      NOT NULL DEFAULT '',
  STRETCH1     VARCHAR(3)   NOT NULL DEFAULT 'Sim',
  STRETCH2     VARCHAR(3)   NOT NULL DEFAULT 'Sim',
  STRETCH3     VARCHAR(3)   NOT NULL DEFAULT 'Sim',
  SIN1         VARCHAR(40)  NOT NULL DEFAULT '',
  SIN2         VARCHAR(40)  NOT NULL DEFAULT '',
  SIN3         VARCHAR(40)  NOT NULL DEFAULT '',
  SIN_ABREV    VARCHAR(20)  NOT NULL DEFAULT '',
  ENDTEL1      VARCHAR(60)  NOT NULL DEFAULT '',
  ENDTEL2      VARCHAR(60)  NOT NULL DEFAULT '',
  MSG1         VARCHAR(60)  NOT NULL DEFAULT '',
  MSG2         VARCHAR(60)  NOT NULL DEFAULT '',
  MSG3         VARCHAR(60)  NOT NULL DEFAULT '',
  MSG_TIT      VARCHAR(60)  NOT NULL DEFAULT '',
  TIP_REC      CHAR(1)      NOT NULL DEFAULT '0',
  TIP_CART     CHAR(1)      NOT NULL DEFAULT '0',
  ID_CCX       CHAR(3)      NOT NULL DEFAULT '',
  IMPREC       VARCHAR(100) NOT NULL DEFAULT '',
  -- the import does not copy this one, so its default must stand on its own
  DIA_UTIL     CHAR(1)      NOT NULL DEFAULT '1',
  PRIMARY KEY (COD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
