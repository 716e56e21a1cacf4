-- The booking script as shipped: hands the nine texts of one booking to the
-- local account book beside it in the bundle. With Finoxa, a script that
-- books there takes its place under the same name.
on run argv
	set befehl to quoted form of (ressourcenOrdner() & "/kontenmappe") & " buchen"
	repeat with wert in argv
		set befehl to befehl & " " & quoted form of (contents of wert)
	end repeat
	return do shell script befehl
end run

-- The folder this script lies in: the bundle's Resources.
on ressourcenOrdner()
	set pfad to POSIX path of (path to me)
	set AppleScript's text item delimiters to "/"
	set ordner to (text items 1 thru -2 of pfad) as text
	set AppleScript's text item delimiters to ""
	return ordner
end ressourcenOrdner
