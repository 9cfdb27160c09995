-- Health and labour services: clinics, consultations, appointment agenda, telephone book,
-- work-accident communications, accident-prevention committees, legal agenda.
-- Rows are written positionally, so the column order below is the row format.
-- Dates and times are nullable: forms write Null for an unticked date, and the database import
-- writes Null for any date or time the source leaves empty.

-- Partner clinics. TIP is "Física" or "Jurídica"; CNPJ holds 14 (CNPJ) or 11 (CPF) bare digits.
CREATE TABLE IF NOT EXISTS CLI (
  ID_CLI CHAR(5)      NOT NULL,
  TIP    VARCHAR(8)   NOT NULL DEFAULT '',
  NOM    VARCHAR(60)  NOT NULL DEFAULT '',
  FAN    VARCHAR(40)  NOT NULL DEFAULT '',
  DAT_C  DATE         NULL DEFAULT NULL,
  CNPJ   VARCHAR(14)  NOT NULL DEFAULT '',
  IE     VARCHAR(20)  NOT NULL DEFAULT '',
  IM     VARCHAR(20)  NOT NULL DEFAULT '',
  SITE   VARCHAR(50)  NOT NULL DEFAULT '',
  E_MAIL VARCHAR(100) NOT NULL DEFAULT '',
  CON    VARCHAR(30)  NOT NULL DEFAULT '',
  MAIL   VARCHAR(100) NOT NULL DEFAULT '',
  CEL    VARCHAR(10)  NOT NULL DEFAULT '',
  TEL    VARCHAR(10)  NOT NULL DEFAULT '',
  FAX    VARCHAR(10)  NOT NULL DEFAULT '',
  CEP    VARCHAR(8)   NOT NULL DEFAULT '',
  ID_CID CHAR(5)      NOT NULL DEFAULT '',
  BAI    VARCHAR(40)  NOT NULL DEFAULT '',
  LOGR   VARCHAR(60)  NOT NULL DEFAULT '',
  NUM    VARCHAR(6)   NOT NULL DEFAULT '',
  CMP    VARCHAR(25)  NOT NULL DEFAULT '',
  OBS    TEXT         NULL DEFAULT NULL,
  PRIMARY KEY (ID_CLI),
  KEY IX_CLI_NOM (NOM),
  KEY IX_CLI_CNPJ (CNPJ),
  KEY IX_CLI_DAT_C (DAT_C),
  KEY IX_CLI_TEL (TEL),
  KEY IX_CLI_CID (ID_CID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Consultations booked for a member ("T") or one of his dependants ("D").
-- PAC is the member's name, or the dependant's name, " - " and identity number.
-- TEL_1/TEL_2 are copied from the member's phones, which hold up to 11 digits.
CREATE TABLE IF NOT EXISTS CONS (
  ID_CONS CHAR(6)      NOT NULL,
  ID_ASS  CHAR(5)      NOT NULL DEFAULT '',
  ID_EMP  CHAR(5)      NOT NULL DEFAULT '',
  ID_CLI  CHAR(5)      NOT NULL DEFAULT '',
  TIP     CHAR(1)      NOT NULL DEFAULT 'T',
  PAC     VARCHAR(120) NOT NULL DEFAULT '',
  TEL_1   VARCHAR(11)  NOT NULL DEFAULT '',
  TEL_2   VARCHAR(11)  NOT NULL DEFAULT '',
  ESP     VARCHAR(60)  NOT NULL DEFAULT '',
  DAT     DATE         NULL DEFAULT NULL,
  HOR     TIME         NULL DEFAULT NULL,
  MED     VARCHAR(60)  NOT NULL DEFAULT '',
  CTPS    VARCHAR(20)  NOT NULL DEFAULT '',
  RG      VARCHAR(20)  NOT NULL DEFAULT '',
  OBS     TEXT         NULL DEFAULT NULL,
  PRIMARY KEY (ID_CONS),
  KEY IX_CONS_DAT (DAT),
  KEY IX_CONS_PAC (PAC),
  KEY IX_CONS_ASS (ID_ASS),
  KEY IX_CONS_EMP (ID_EMP),
  KEY IX_CONS_CLI (ID_CLI)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Appointment agenda (dismissal ratifications). The one-digit code columns hold the position
-- chosen in the dialog's lists and join the AGD_* code tables below. Empty slots refer to the
-- placeholder company "00000" and member "00000".
-- DH is the moment of the last save; Null for rows imported without it.
CREATE TABLE IF NOT EXISTS AGD (
  ID_AGD    CHAR(6)       NOT NULL,
  ID_USR    CHAR(3)       NOT NULL DEFAULT '',
  DH        DATETIME      NULL DEFAULT NULL,
  TIP       CHAR(1)       NOT NULL DEFAULT '1',
  PER       CHAR(1)       NOT NULL DEFAULT '0',
  DAT       DATE          NULL DEFAULT NULL,
  HOR       TIME          NULL DEFAULT NULL,
  ID_EMP    CHAR(5)       NOT NULL DEFAULT '',
  CON       VARCHAR(30)   NOT NULL DEFAULT '',
  TEL       VARCHAR(11)   NOT NULL DEFAULT '',
  CEL       VARCHAR(11)   NOT NULL DEFAULT '',
  MAIL      VARCHAR(100)  NOT NULL DEFAULT '',
  DAT_A     DATE          NULL DEFAULT NULL,
  ID_ASS    CHAR(5)       NOT NULL DEFAULT '',
  DEM       CHAR(1)       NOT NULL DEFAULT '0',
  FUNCAO    VARCHAR(50)   NOT NULL DEFAULT '',
  SALARIO   DECIMAL(15,2) NOT NULL DEFAULT 0,
  OBS       TEXT          NULL DEFAULT NULL,
  STATUS    CHAR(1)       NOT NULL DEFAULT '0',
  ASS       CHAR(1)       NOT NULL DEFAULT '0',
  EMPRESA   VARCHAR(60)   NOT NULL DEFAULT '',
  ASSOCIADO VARCHAR(60)   NOT NULL DEFAULT '',
  PRIMARY KEY (ID_AGD),
  -- day views and the double-booking check look up date and time
  KEY IX_AGD_DAT_HOR (DAT, HOR),
  KEY IX_AGD_USR (ID_USR),
  KEY IX_AGD_EMP (ID_EMP),
  KEY IX_AGD_ASS (ID_ASS),
  KEY IX_AGD_STATUS (STATUS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Code tables of the agenda; their rows come with the database and are never written by the program.
CREATE TABLE IF NOT EXISTS AGD_TIP (
  ID_AGD_TIP CHAR(1)     NOT NULL,
  DES        VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_AGD_TIP)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS AGD_PER (
  ID_AGD_PER CHAR(1)     NOT NULL,
  DES        VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_AGD_PER)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS AGD_DEM (
  ID_AGD_DEM CHAR(1)     NOT NULL,
  DES        VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_AGD_DEM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS AGD_STATUS (
  ID_AGD_STATUS CHAR(1)     NOT NULL,
  DES           VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_AGD_STATUS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS AGD_ASS (
  ID_AGD_ASS CHAR(1)     NOT NULL,
  DES        VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_AGD_ASS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Each user's own telephone book. DAT_N is the birth date, Null when not given.
CREATE TABLE IF NOT EXISTS TEL (
  ID_TEL CHAR(6)      NOT NULL,
  NOM    VARCHAR(50)  NOT NULL DEFAULT '',
  DAT    DATE         NULL DEFAULT NULL,
  DAT_N  DATE         NULL DEFAULT NULL,
  CEL    VARCHAR(10)  NOT NULL DEFAULT '',
  TEL    VARCHAR(10)  NOT NULL DEFAULT '',
  MAIL   VARCHAR(100) NOT NULL DEFAULT '',
  TIP    CHAR(1)      NOT NULL DEFAULT '0',
  ID_USR CHAR(3)      NOT NULL DEFAULT '',
  OBS    TEXT         NULL DEFAULT NULL,
  PRIMARY KEY (ID_TEL),
  -- every list is limited to the owner; the duplicate check is per owner and name
  KEY IX_TEL_USR_NOM (ID_USR, NOM),
  KEY IX_TEL_DAT_N (DAT_N)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Work-accident communications. A worker who is not a member is ID_ASS "00000" with his name in NAOASS.
CREATE TABLE IF NOT EXISTS CAT (
  ID_CAT   CHAR(6)     NOT NULL,
  NUM_CAT  VARCHAR(20) NOT NULL DEFAULT '',
  DAT_E    DATE        NULL DEFAULT NULL,
  EMIT     VARCHAR(10) NOT NULL DEFAULT '',
  ID_EMP   CHAR(5)     NOT NULL DEFAULT '',
  ID_ASS   CHAR(5)     NOT NULL DEFAULT '',
  NAOASS   VARCHAR(60) NOT NULL DEFAULT '',
  DAT_A    DATE        NULL DEFAULT NULL,
  AFAST    VARCHAR(3)  NOT NULL DEFAULT '',
  ACID_TIP VARCHAR(10) NOT NULL DEFAULT '',
  ACID_PCA VARCHAR(60) NOT NULL DEFAULT '',
  ASS_FUN  VARCHAR(60) NOT NULL DEFAULT '',
  ASS_CAR  VARCHAR(60) NOT NULL DEFAULT '',
  ASS_SET  VARCHAR(60) NOT NULL DEFAULT '',
  OBS      TEXT        NULL DEFAULT NULL,
  PRIMARY KEY (ID_CAT),
  KEY IX_CAT_NUM (NUM_CAT),
  KEY IX_CAT_DAT_E (DAT_E),
  KEY IX_CAT_NAOASS (NAOASS),
  KEY IX_CAT_EMP (ID_EMP),
  KEY IX_CAT_ASS (ID_ASS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Accident-prevention committee terms. The mandate dates are Null while not ticked.
CREATE TABLE IF NOT EXISTS CIPA (
  ID_CIPA CHAR(6) NOT NULL,
  DAT_I   DATE    NULL DEFAULT NULL,
  DAT_IF  DATE    NULL DEFAULT NULL,
  DAT_P   DATE    NULL DEFAULT NULL,
  DAT_PF  DATE    NULL DEFAULT NULL,
  DAT_IM  DATE    NULL DEFAULT NULL,
  DAT_FM  DATE    NULL DEFAULT NULL,
  ID_EMP  CHAR(5) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_CIPA),
  KEY IX_CIPA_EMP (ID_EMP),
  KEY IX_CIPA_DAT_I (DAT_I),
  KEY IX_CIPA_DAT_P (DAT_P),
  KEY IX_CIPA_DAT_IM (DAT_IM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The elected of a term, numbered "01", "02", ... within it; rewritten from the grid on every save.
CREATE TABLE IF NOT EXISTS CIPA_ELEITOS (
  ID_CIPA         CHAR(6)     NOT NULL,
  ID_CIPA_ELEITOS CHAR(2)     NOT NULL,
  FUNCAO          VARCHAR(60) NOT NULL DEFAULT '',
  EMP_EFET        VARCHAR(60) NOT NULL DEFAULT '',
  EMP_SUPL        VARCHAR(60) NOT NULL DEFAULT '',
  SIN_EFET        VARCHAR(60) NOT NULL DEFAULT '',
  SIN_SUPL        VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_CIPA, ID_CIPA_ELEITOS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Legal agenda: labour cases followed for members. STATUS "0" in progress, "1" archived, "2" dropped.
CREATE TABLE IF NOT EXISTS AJUR (
  ID_AJUR CHAR(5)      NOT NULL,
  DAT     DATE         NULL DEFAULT NULL,
  RCLTE   VARCHAR(100) NOT NULL DEFAULT '',
  RCLDA   VARCHAR(100) NOT NULL DEFAULT '',
  PASTA   VARCHAR(30)  NOT NULL DEFAULT '',
  VARA    VARCHAR(30)  NOT NULL DEFAULT '',
  STATUS  CHAR(1)      NOT NULL DEFAULT '0',
  OBS     TEXT         NULL DEFAULT NULL,
  PRIMARY KEY (ID_AJUR),
  KEY IX_AJUR_DAT (DAT),
  KEY IX_AJUR_RCLTE (RCLTE),
  KEY IX_AJUR_RCLDA (RCLDA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Dated history of a case: at most one line per case and date.
CREATE TABLE IF NOT EXISTS AJUR_AGD (
  ID_AJUR CHAR(5) NOT NULL,
  DAT_AGD DATE    NOT NULL,
  HIS     TEXT    NULL DEFAULT NULL,
  PRIMARY KEY (ID_AJUR, DAT_AGD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
