import QtQuick
import ZeltoTV

// A masked field of up to four digits; any other character is dropped as it is typed.
InputField {
    maximumLength: 4
    echoMode: TextInput.Password
    inputMethodHints: Qt.ImhDigitsOnly
    validator: RegularExpressionValidator {
        regularExpression: /[0-9]{0,4}/
    }
}
