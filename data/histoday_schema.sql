-- The read-only history database histoday.dll.
CREATE TABLE IF NOT EXISTS histoday (
    id integer PRIMARY KEY,
    year integer,
    month integer,
    day integer,
    title text,
    content text
);
CREATE INDEX IF NOT EXISTS histoday_day ON histoday (month, day);
